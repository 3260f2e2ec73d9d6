#include "ui/programm.h"

#include <QStandardPaths>

namespace fribo {

namespace {

TErgebnisUmgebung Umgebung(TErgebnisAnzeige& Anzeige, TErgebnisSpeicher& Speicher,
                           const TRegionaleEinstellungen& Regional) {
    TErgebnisUmgebung Ergebnis;
    Ergebnis.Anzeige = &Anzeige;
    Ergebnis.Speicher = &Speicher;
    Ergebnis.Regional = Regional;
    return Ergebnis;
}

QString Ordner(const QString& Nachtragsordner) {
    return Nachtragsordner.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
               : Nachtragsordner;
}

} // namespace

TProgramm::TProgramm(const TRegionaleEinstellungen& Regional, const QString& Nachtragsordner)
    : Speicherdienst(Ordner(Nachtragsordner), Anzeige, Regional),
      FormRechentrainer(Umgebung(Anzeige, Speicherdienst, Regional)) {
    FormSetup.Verbinde(FormInfo, FormHilfe, FormRechentrainer);
    QObject::connect(&Speicherdienst, &TSpeicherdienst::WartendeGeaendert, &FormSetup,
                     &TFormSetup::ZeigeWartende);
}

void TProgramm::Starte() {
    FormSetup.show();
    Speicherdienst.TrageNach();
}

} // namespace fribo
