/*
 * Turns results into stored lines and back, merges a new line into ranking text and feeds the
 * ranking window. A line is parsed first, then reduced to a record, which the merge uses to find
 * its place. The same merge serves direct calls and the rules handed to the outbox. Nothing here
 * writes the file: the merge yields text or pieces for the caller to store.
 */
#include "results/rangliste.h"

#include "results/ranglistendatei.h"
#include "support/fehler.h"

#include <memory>
#include <utility>
#include <vector>

namespace fribo {

// Copies the parsed values without checking them, so callers pass a line already found complete.
TDatensatz DatensatzAus(const TGespeicherteZeile& Zeile) {
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = Zeile.Feld[0];
    Datensatz.Stufe = Zeile.Stufe;
    Datensatz.AnzahlRichtige = Zeile.AnzahlRichtige;
    Datensatz.Erfolgszahl = Zeile.Erfolgszahl;
    Datensatz.Quote = Zeile.Quote;
    Datensatz.Zeit = Zeile.Feld[5];
    return Datensatz;
}

bool EnthaeltZeile(std::string_view Inhalt, std::string_view Zeile) {
    // A hit counts only at the start or right after a line end; the carriage return inside Zeile
    // guards the other end. Searching "Eva;1\r" in "Max Eva;1\r" hits at 4, after a space, and
    // goes on.
    for (std::size_t Stelle = Inhalt.find(Zeile); Stelle != std::string_view::npos;
         Stelle = Inhalt.find(Zeile, Stelle + 1))
        if (Stelle == 0 || Inhalt[Stelle - 1] == ZEILENENDE)
            return true;
    return false;
}

std::string RanglisteFehlt(const std::string& Dateipfad) {
    return "Die Rangliste \"" + Dateipfad +
           "\" fehlt; Fribo legt sie nicht neu an, damit das "
           "Ergebnis nicht in einem falschen Ordner landet (etwa einem getrennten "
           "Netzlaufwerk).";
}

TAusgangsregeln Ranglistenregeln(const std::string& Dezimaltrenner) {
    TAusgangsregeln Regeln;
    Regeln.Name = RANGLISTENEINTRAG;
    Regeln.Art = &Ranglistenart();
    Regeln.IstGueltig = [Dezimaltrenner](std::string_view Zeile) {
        // Zeile comes without its carriage return here; a line end or end marker inside it would
        // split the entry in the ranking file.
        return Zeile.find(ENDEMARKE) == std::string_view::npos &&
               Zeile.find(ZEILENENDE) == std::string_view::npos &&
               LiesZeile(Zeile, Dezimaltrenner).Vollstaendig();
    };
    Regeln.Enthaelt = EnthaeltZeile;
    Regeln.FuegeEin = [Dezimaltrenner](const std::string& Dateipfad,
                                       const std::string& Zeile) -> TNeuerInhalt {
        // The pieces point into Teile, which lives as long as the function the layer holds.
        auto Teile = std::make_shared<TZusammenfuehrung>();
        return [Teile, Dateipfad, Zeile, Dezimaltrenner](
                   std::string_view Inhalt, bool Vorhanden) -> std::vector<std::string_view> {
            // Static, because the returned piece still points to it after the call ends.
            static constexpr char Endemarke[] = {ENDEMARKE};
            if (!Vorhanden) {
                Teile->NeueZeile = Zeile;
                return {Teile->NeueZeile, std::string_view(Endemarke, 1)};
            }
            // The kept line is parsed only to find its rank; its own text goes in, so the original
            // date stays.
            FuegeEin(DatensatzAus(LiesVollstaendigeZeile(Zeile, Dateipfad, Dezimaltrenner)), Zeile,
                     Inhalt, Dateipfad, Dezimaltrenner, *Teile);
            return Teile->Stuecke;
        };
    };
    Regeln.Fehlt = RanglisteFehlt;
    return Regeln;
}

TRangliste::TRangliste(TErgebnisUmgebung Umgebung) : Umgebung(std::move(Umgebung)) {}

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
    return DatensatzAus(
        LiesVollstaendigeZeile(Eintrag, Umgebung.Dateipfad, Umgebung.Regional.Dezimaltrenner));
}

void TRangliste::ZeigeRangliste() const {
    // The list shows ten rows: only the head of the file is read, however long it has grown.
    bool Vorhanden = false;
    // The file is read before the display is checked, so a read error is thrown even when there is
    // no display.
    const std::string Siegeranzeige =
        FormatiereSieger(LiesRanglistendatei(Umgebung.Dateipfad, Vorhanden, ANZAHL_ANGEZEIGTE));
    if (Umgebung.Anzeige)
        Umgebung.Anzeige->ZeigeRangliste(Siegeranzeige);
}

} // namespace fribo
