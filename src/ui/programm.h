#pragma once
// The windows that live for the whole run, created in the order of the program start and
// wired together. Needs a running QApplication.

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

class TProgramm {
public:
    // Nachtragsordner: the folder of the outbox of results not yet saved; empty for the user's
    // own data folder (QStandardPaths::AppLocalDataLocation).
    explicit TProgramm(const TRegionaleEinstellungen& Regional,
                       const QString& Nachtragsordner = QString());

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
