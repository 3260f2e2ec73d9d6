#pragma once
// Joins the class board to the main window: "Ansicht → Klassentafel" (F11) shows it on the
// whole screen the window is on, Escape or F11 bring back the table. The board follows every
// load of the window, its level filter and its failed reloads.

#include "evaluation/tafel/formtafel.h"

#include <QObject>

#include <memory>

class QAction;

namespace fribo {

class TFormAuswertung;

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

    TFormAuswertung& Fenster;
    TRegionaleEinstellungen Regional;
    TFormTafel::TUhr Uhr;
    std::unique_ptr<TFormTafel> Form;
    QAction* Umschalten;
    QString Datei; // whose rows the board shows
};

} // namespace fribo
