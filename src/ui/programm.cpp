#include "ui/programm.h"

namespace fribo {

namespace {

TErgebnisUmgebung Umgebung(TErgebnisAnzeige& Anzeige, const TRegionaleEinstellungen& Regional) {
    TErgebnisUmgebung Ergebnis;
    Ergebnis.Anzeige = &Anzeige;
    Ergebnis.Regional = Regional;
    return Ergebnis;
}

} // namespace

TProgramm::TProgramm(const TRegionaleEinstellungen& Regional)
    : FormRechentrainer(Umgebung(Anzeige, Regional)) {
    FormSetup.Verbinde(FormInfo, FormHilfe, FormRechentrainer);
}

void TProgramm::Starte() {
    FormSetup.show();
}

} // namespace fribo
