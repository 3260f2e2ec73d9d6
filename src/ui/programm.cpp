#include "ui/programm.h"

#include "results/klassenvorgaben.h"
#include "results/rangliste.h"
#include "widgets/nebenarbeit.h"

#include <QDir>
#include <QStandardPaths>

#include <utility>

namespace fribo {

namespace {

// Fixed at the start: the folder Fribo was started in is the class's, even when the working
// folder later cannot be named (deleted and made again, a share unmounted).
std::string Ranglistenpfad() {
    return QDir::current().absoluteFilePath(QLatin1String(Dateiname)).toStdString();
}

TErgebnisUmgebung Umgebung(TErgebnisAnzeige& Anzeige, TErgebnisSpeicher& Speicher,
                           const TRegionaleEinstellungen& Regional, TUhr Uhr) {
    TErgebnisUmgebung Ergebnis;
    Ergebnis.Anzeige = &Anzeige;
    Ergebnis.Speicher = &Speicher;
    Ergebnis.Regional = Regional;
    Ergebnis.Dateipfad = Ranglistenpfad();
    Ergebnis.Uhr = std::move(Uhr);
    return Ergebnis;
}

} // namespace

QString Ausgangsordner() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AlterAusgangsordner() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

TProgramm::TProgramm(const TRegionaleEinstellungen& Regional, TKlassenablage& Ablage, TUhr Uhr,
                     TStoppuhr Stoppuhr)
    : Speicherdienst(Ablage, Anzeige),
      FormRechentrainer(Umgebung(Anzeige, Speicherdienst, Regional, std::move(Uhr)),
                        std::move(Stoppuhr)) {
    FormSetup.Verbinde(FormInfo, FormHilfe, FormRechentrainer);
    QObject::connect(&Speicherdienst, &TSpeicherdienst::WartendeGeaendert, &FormSetup,
                     &TFormSetup::ZeigeWartende);
    QObject::connect(&Speicherdienst, &TSpeicherdienst::AusgangGelesen, &FormSetup,
                     &TFormSetup::ZeigeWarteliste);
    QObject::connect(&Speicherdienst, &TSpeicherdienst::AusgangGelesen, &FormWartende,
                     &TFormWartende::ZeigeListe);
    QObject::connect(&FormSetup, &TFormSetup::WartendeAnzeigen, &FormWartende, [this] {
        FormWartende.Zeige();
        Speicherdienst.LiesAusgang();
    });
    QObject::connect(&FormWartende, &TFormWartende::Loslassen, &Speicherdienst,
                     &TSpeicherdienst::LassLos);
    QObject::connect(&FormWartende, &TFormWartende::SpeichernUnter, &Speicherdienst,
                     &TSpeicherdienst::SpeichereAnderswo);
    Speicherdienst.SetzeUebungLaeuft([this] { return FormRechentrainer.isVisible(); });
    // A competition's tasks are still in its engine when its result is saved.
    Speicherdienst.SetzeAufgabenquelle(
        [this] { return FormRechentrainer.GibMirRechentrainer().GibMirAufgaben(); });
    Speicherdienst.MerkeRangliste(Ranglistenpfad());
}

void TProgramm::Starte() {
    FormSetup.show();
    // The teacher's settings for the class, read beside the window: the class folder may sit
    // on a slow drive. Without them the window stays as it starts.
    Nebenbei(
        &FormSetup,
        [Pfad = VorgabendateiBei(Ranglistenpfad())] { return LiesKlassenvorgaben(Pfad); },
        [this](const TGeleseneVorgaben& Gelesen) {
            FormSetup.UebernimmVorgaben(Gelesen.Vorgaben, Gelesen.Meldung());
        });
    Speicherdienst.TrageNach();
}

} // namespace fribo
