#pragma once
// The list of results waiting in the outbox: where each belongs and since when it waits. A
// result whose class folder stays away can be saved into another file, or let go after a
// confirmation; nothing waits unseen for ever.

#include "ablage/ausgang.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TFormWartende;
}

namespace fribo {

// One waiting result in a line: "Lena, 14.12.2024 11:13:05, für /pfad/sieger.txt".
QString WartendesErgebnisAlsText(const TWartendesErgebnis& Ergebnis);

class TFormWartende : public QWidget {
    Q_OBJECT
public:
    explicit TFormWartende(QWidget* Eltern = nullptr);
    ~TFormWartende() override;

    // Asks a yes-or-no question; a message box unless a test sets another.
    std::function<bool(const QString& Frage)> Bestaetige;
    // Asks for the file to save into; empty when the user cancels.
    std::function<QString(const QString& Vorschlag)> WaehleDatei;

    // Shows the window, or brings it to the front.
    void Zeige();

public slots:
    void ZeigeListe(const std::vector<TWartendesErgebnis>& Liste);

signals:
    void Loslassen(const std::string& Kennung);
    void SpeichernUnter(const std::string& Kennung, const std::string& Dateipfad);

private:
    const TWartendesErgebnis* Gewaehlt() const;
    void LoslassenClick();
    void SpeichernClick();

    std::unique_ptr<Ui::TFormWartende> ui;
    std::vector<TWartendesErgebnis> Eintraege;
};

} // namespace fribo
