#pragma once
// Joins the class board to the main window: "Ansicht → Klassentafel" (F11) shows it on the
// whole screen the window is on, Escape or F11 bring back the table. The board follows every
// load of the window, its level filter and its failed reloads, and names the class in its title.

#include "evaluation/tafel/formtafel.h"

#include <QObject>

#include <memory>

class QAction;

namespace fribo {

class TFormAuswertung;

// The class's name for the board of the ranking file Ranglistenpfad: "klasse" of the class's
// settings, else the name of the folder the file is in; empty without a file. Reads the
// settings file, so it runs beside the window.
QString KlassennameBei(const QString& Ranglistenpfad);

class TTafelanbindung : public QObject {
    Q_OBJECT
public:
    explicit TTafelanbindung(TFormAuswertung& Fenster, const TRegionaleEinstellungen& Regional,
                             TFormTafel::TUhr Uhr = {});
    ~TTafelanbindung() override;

    // The board on the whole screen of the main window.
    void Zeige();
    // Back to the table: the board goes, the main window comes to the front.
    void Verlasse();

    // The board, made when it is first asked for: a teacher who never shows it pays nothing.
    TFormTafel& Tafel();
    QAction& Aktion() const { return *Umschalten; }

private:
    void NimmLadung();
    void PruefeStufe();
    // Reads the class's name beside the window and puts it into the title.
    void LiesKlassenname();

    TFormAuswertung& Fenster;
    TRegionaleEinstellungen Regional;
    TFormTafel::TUhr Uhr;
    std::unique_ptr<TFormTafel> Form;
    QAction* Umschalten;
    QString Datei; // whose rows the board shows
};

} // namespace fribo
