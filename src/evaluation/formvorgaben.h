#pragma once
// "Datei → Vorgaben für die Klasse…": the class's settings beside the ranking file open in
// the window (level, seconds per task, decimals, mode, training minutes and kind, the class's
// name, and whether pupils may change them), each of them possibly left unset.

#include "results/klassenvorgaben.h"

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;

namespace Ui {
class TFormVorgaben;
}

namespace fribo {

// The settings as the dialog's line about the file says them: "Stufe 2, 10 Sekunden pro
// Rechnung, Wettbewerb, für Schüler gesperrt"; empty when nothing is set.
QString BeschreibeVorgaben(const TKlassenvorgaben& Vorgaben);

class TFormVorgaben : public QDialog {
    Q_OBJECT
public:
    // Reads the settings file beside Ranglistenpfad beside the window and then shows it.
    explicit TFormVorgaben(const QString& Ranglistenpfad, QWidget* Eltern = nullptr);
    ~TFormVorgaben() override;

    const QString& Vorgabenpfad() const { return Pfad; }
    // What the controls hold. Throws TUngueltigeVorgabe for a class name the file cannot take.
    TKlassenvorgaben Eingaben() const;
    // Puts Vorgaben into the controls.
    void SetzeEingaben(const TKlassenvorgaben& Vorgaben);
    // True while the file is read or written.
    bool Beschaeftigt() const { return Lesend || Schreibend; }

    // Writes the controls' settings to the file beside the window; closes the dialog when
    // they are written, else shows why and stays open. Also behind "Speichern".
    void accept() override;

signals:
    // The file was read and what it holds is shown (also after a failed write).
    void Gelesen();

private:
    // Reads the file; with Uebernehmen its settings go into the controls too.
    void Lies(bool Uebernehmen);
    void Speichere();
    void ZeigeStand(const TGeleseneVorgaben& Stand);
    void AktualisiereKnoepfe();

    std::unique_ptr<::Ui::TFormVorgaben> ui;
    QString Pfad;
    // What the file held when it was read last: a write finds the file so, or refuses.
    TKlassenvorgaben Gezeigt;
    bool Lesend = false;
    bool Schreibend = false;
};

} // namespace fribo
