#pragma once
// The help window of fribo-auswertung: a short German help for each view (the table, a
// pupil's progress and page, the class board, the teacher's changes) and what Erfolgszahl,
// Quote and Stufe mean. Stays open beside the main window.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TFormAuswertungshilfe;
}

namespace fribo {

// The parts of the help that a view opens it at (the HTML anchors of the text).
inline constexpr const char* HILFE_TABELLE = "tabelle";
inline constexpr const char* HILFE_VERLAUF = "verlauf";
inline constexpr const char* HILFE_TAFEL = "tafel";
inline constexpr const char* HILFE_URKUNDEN = "urkunden";
inline constexpr const char* HILFE_SCHUELER = "schueler";
inline constexpr const char* HILFE_AENDERUNGEN = "aenderungen";
inline constexpr const char* HILFE_BEGRIFFE = "begriffe";

class TFormAuswertungshilfe : public QDialog {
    Q_OBJECT
public:
    explicit TFormAuswertungshilfe(QWidget* Eltern = nullptr);
    ~TFormAuswertungshilfe() override;

    // Shows the window in front, at the part named Abschnitt (one of HILFE_…), or at the top
    // when it is empty.
    void Zeige(const QString& Abschnitt = QString());

private:
    std::unique_ptr<::Ui::TFormAuswertungshilfe> ui;
};

} // namespace fribo
