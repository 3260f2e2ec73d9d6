#pragma once
// The windows that live for the whole run, created in the order of the program start and
// wired together. Needs a running QApplication.

#include "support/regional.h"
#include "ui/ergebnisanzeige.h"
#include "ui/formrechentrainer.h"
#include "ui/hilfe.h"
#include "ui/info.h"
#include "ui/setup.h"

namespace fribo {

class TProgramm {
public:
    explicit TProgramm(const TRegionaleEinstellungen& Regional);

    // Shows the setup window, the main window.
    void Starte();

    // Declared in creation order; the display outlives the exercise window's engine.
    TFensterAnzeige Anzeige;
    TFormSetup FormSetup;
    TFormInfo FormInfo;
    TFormHilfe FormHilfe;
    TFormRechentrainer FormRechentrainer;
};

} // namespace fribo
