#include "results/rangliste.h"

#include "results/ranglistendatei.h"
#include "support/fehler.h"

#include <utility>
#include <vector>

namespace fribo {

namespace {

// The message of a failed save with the sentence that the result was not saved. Reasons from
// the system or from Qt come without a full stop; one is put before the sentence.
std::string NichtGespeichert(std::string Meldung) {
    if (!Meldung.empty() && Meldung.back() != '.')
        Meldung += '.';
    return Meldung + " Das Ergebnis wurde nicht gespeichert.";
}

} // namespace

TRangliste::TRangliste(TErgebnisUmgebung Umgebung) : Umgebung(std::move(Umgebung)) {}

void TRangliste::SpeichereErfolg(const TDatensatz& Datensatz) {
    // Every failure leaves the file as it was; the message says so, whatever the cause.
    try {
        TZusammenfuehrung Teile;
        ErsetzeDateiGesperrt(
            Umgebung.Dateipfad,
            [&](std::string_view Inhalt, bool Vorhanden) -> std::vector<std::string_view> {
                if (!Vorhanden) {
                    Teile.NeueZeile = RecordToString(Datensatz);
                    return {Teile.NeueZeile, std::string_view(&ENDEMARKE, 1)};
                }
                FuegeEin(Datensatz, RecordToString(Datensatz), Inhalt, Umgebung.Dateipfad,
                         Umgebung.Regional.Dezimaltrenner, Teile);
                return Teile.Stuecke;
            });
    } catch (const TUngueltigeZahl& Fehler) {
        throw TUngueltigeZahl(NichtGespeichert(Fehler.what()));
    } catch (const TDateiFehler& Fehler) {
        throw TDateiFehler(NichtGespeichert(Fehler.what()));
    }
}

std::string TRangliste::LadeRangliste() const {
    bool Vorhanden = false;
    return LiesRanglistendatei(Umgebung.Dateipfad, Vorhanden);
}

std::string TRangliste::ErgaenzeDatensatzInRangliste(const TDatensatz& Datensatz,
                                                     std::string_view Rangliste) const {
    TZusammenfuehrung Teile;
    FuegeEin(Datensatz, RecordToString(Datensatz), Rangliste, Umgebung.Dateipfad,
             Umgebung.Regional.Dezimaltrenner, Teile);
    return Teile.Zusammen();
}

std::string TRangliste::RecordToString(const TDatensatz& Datensatz) const {
    return ErstelleZeile(Datensatz, Umgebung.Uhr(), Umgebung.Regional);
}

TDatensatz TRangliste::StringToRecord(std::string_view Eintrag) const {
    const TGespeicherteZeile Zeile =
        LiesVollstaendigeZeile(Eintrag, Umgebung.Dateipfad, Umgebung.Regional.Dezimaltrenner);
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = Zeile.Feld[0];
    Datensatz.Stufe = Zeile.Stufe;
    Datensatz.AnzahlRichtige = Zeile.AnzahlRichtige;
    Datensatz.Erfolgszahl = Zeile.Erfolgszahl;
    Datensatz.Quote = Zeile.Quote;
    Datensatz.Zeit = Zeile.Feld[5];
    return Datensatz;
}

void TRangliste::ZeigeRangliste() const {
    // The list shows ten rows: only the head of the file is read, however long it has grown.
    bool Vorhanden = false;
    const std::string Siegeranzeige =
        FormatiereSieger(LiesRanglistendatei(Umgebung.Dateipfad, Vorhanden, ANZAHL_ANGEZEIGTE));
    if (Umgebung.Anzeige)
        Umgebung.Anzeige->ZeigeRangliste(Siegeranzeige);
}

} // namespace fribo
