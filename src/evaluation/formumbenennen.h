#pragma once
// The dialog of a rename in fribo-auswertung: the new name, the file's names as suggestions in
// a list beside the preview of what will happen, and why a name cannot be taken.
//
// Enter confirms the name in the field, whatever the list shows: the preview always says what
// Enter does. A suggestion comes into the field by a click or by the arrow keys (Down from the
// field moves into the list); the next Enter then confirms it.

#include "evaluation/formauswertung.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QListWidgetItem;

namespace Ui {
class TFormUmbenennen;
}

namespace fribo {

class TFormUmbenennen : public QDialog {
    Q_OBJECT
public:
    // Alt: the pupil to rename; Namen: every name of the file with its number of results.
    TFormUmbenennen(const TNamensanzahl& Alt, std::vector<TNamensanzahl> Namen,
                    QWidget* Eltern = nullptr);
    ~TFormUmbenennen() override;

    QString NeuerName() const;

    // Runs the dialog: the new name, or none when cancelled.
    static std::optional<QString> Frage(QWidget* Eltern, const TNamensanzahl& Alt,
                                        const std::vector<TNamensanzahl>& Namen);

protected:
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;

private:
    void Pruefe();
    void FuellevorschlaegeAus();
    void NimmVorschlag();

    std::unique_ptr<::Ui::TFormUmbenennen> ui;
    TNamensanzahl Alt;
    std::vector<TNamensanzahl> Namen;
};

// What a rename will do: "lena (9 Ergebnisse) wird mit Lena (29 Ergebnisse) zusammengelegt:
// danach 38" when Neu is a name of the file already, else "lena (9 Ergebnisse) heißt danach
// Lena".
QString Umbenennungstext(const TNamensanzahl& Alt, const QString& Neu,
                         const std::vector<TNamensanzahl>& Namen);

} // namespace fribo
