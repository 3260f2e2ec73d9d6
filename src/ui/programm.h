#pragma once
// The windows that live for the whole run, created in the order of the program start and
// wired together. Needs a running QApplication.

#include "ablage/klassenablage.h"
#include "support/regional.h"
#include "ui/ergebnisanzeige.h"
#include "ui/formrechentrainer.h"
#include "ui/formwartende.h"
#include "ui/hilfe.h"
#include "ui/info.h"
#include "ui/setup.h"
#include "ui/speicherdienst.h"

#include <QString>

namespace fribo {

// The folder of the outbox of results not yet saved: the user's application data, on
// Windows the roaming one (QStandardPaths::AppDataLocation), which school networks redirect
// to the home drive and which survives computers that restore their disk at every start.
QString Ausgangsordner();
// Where earlier versions kept the outbox (QStandardPaths::AppLocalDataLocation); on Linux the
// same folder as Ausgangsordner.
QString AlterAusgangsordner();

class TProgramm {
public:
    // Ablage: the class folder with the outbox, made in main; must outlive the program. Uhr:
    // the local time that stamps results and that "Fehler üben" takes its box at; Stoppuhr:
    // the steady time answers are timed on.
    TProgramm(
        const TRegionaleEinstellungen& Regional, TKlassenablage& Ablage, TUhr Uhr = JetztLokal,
        TStoppuhr Stoppuhr = [] { return std::chrono::steady_clock::now(); });

    // Shows the setup window, the main window, and tries the outbox at once.
    void Starte();

    // Declared in creation order; the display and the saving outlive the exercise window's
    // engine.
    TFensterAnzeige Anzeige;
    TSpeicherdienst Speicherdienst;
    TFormSetup FormSetup;
    TFormInfo FormInfo;
    TFormHilfe FormHilfe;
    TFormRechentrainer FormRechentrainer;
    TFormWartende FormWartende;
};

} // namespace fribo
