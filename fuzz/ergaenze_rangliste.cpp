// Merging a result into arbitrary file content. If the merge does not raise, the content it
// gives ends with a carriage return and the end marker, holds the new line exactly once, and
// keeps every non-empty stored line in order. A second equal result lands right below the
// first.

#include "fuzzhilfen.h"

#include "results/rangliste.h"
#include "support/fehler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace fribo;

// The non-empty pieces between carriage returns and end markers.
std::vector<std::string_view> NichtLeereZeilen(std::string_view Inhalt) {
    std::vector<std::string_view> Zeilen;
    std::size_t Anfang = 0;
    for (std::size_t i = 0; i <= Inhalt.size(); ++i) {
        if (i == Inhalt.size() || Inhalt[i] == ZEILENENDE || Inhalt[i] == ENDEMARKE) {
            if (i > Anfang)
                Zeilen.push_back(Inhalt.substr(Anfang, i - Anfang));
            Anfang = i + 1;
        }
    }
    return Zeilen;
}

// The message names the file and arrives whole: every message of the program ends with a full
// stop, so a message cut short (by a NUL byte of the quoted line) shows.
bool GuteMeldung(const TUngueltigeZahl& Fehler, const TErgebnisUmgebung& Umgebung) {
    const std::string_view Nachricht = Fehler.what();
    return Nachricht.find(Umgebung.Dateipfad) != std::string_view::npos && Nachricht.ends_with('.');
}

void PruefeMischung(std::string_view Inhalt, const TDatensatz& Datensatz,
                    const TRegionaleEinstellungen& Regional) {
    const TErgebnisUmgebung Umgebung = fuzz::Umgebung(Regional);
    const TRangliste Rangliste(Umgebung);
    const std::string NeueZeile = Rangliste.RecordToString(Datensatz);
    std::string Ergebnis;
    try {
        Ergebnis = Rangliste.ErgaenzeDatensatzInRangliste(Datensatz, Inhalt);
    } catch (const TUngueltigeZahl& Fehler) {
        FUZZ_PRUEFE(GuteMeldung(Fehler, Umgebung));
        return;
    }
    FUZZ_PRUEFE(Ergebnis.size() >= NeueZeile.size() + 1);
    FUZZ_PRUEFE(Ergebnis.ends_with("\r\x01"));
    FUZZ_PRUEFE(fuzz::Anzahl(Ergebnis, NeueZeile) == 1);

    // Nothing lost, nothing invented: the stored lines, with the new one at one place.
    const auto Vorher = NichtLeereZeilen(Inhalt);
    auto Nachher = NichtLeereZeilen(Ergebnis);
    FUZZ_PRUEFE(Nachher.size() == Vorher.size() + 1);
    const std::string_view NeueOhneEnde(NeueZeile.data(), NeueZeile.size() - 1);
    std::size_t Platz = 0;
    while (Platz < Nachher.size() && Nachher[Platz] != NeueOhneEnde)
        ++Platz;
    FUZZ_PRUEFE(Platz < Nachher.size());
    Nachher.erase(Nachher.begin() + static_cast<std::ptrdiff_t>(Platz));
    FUZZ_PRUEFE(Nachher == Vorher);

    // Every line above the new place has been read already, so an equal second result
    // cannot fail and goes directly below the first.
    std::string Zweimal;
    try {
        Zweimal = Rangliste.ErgaenzeDatensatzInRangliste(Datensatz, Ergebnis);
    } catch (const TUngueltigeZahl&) {
        FUZZ_PRUEFE(!"a second equal result was refused");
    }
    FUZZ_PRUEFE(Zweimal.ends_with("\r\x01"));
    FUZZ_PRUEFE(fuzz::Anzahl(Zweimal, NeueZeile) == 2);
    FUZZ_PRUEFE(Zweimal.find(NeueZeile + NeueZeile) != std::string::npos);
}

TDatensatz Ergebnis(int Stufe, int Richtige, int Erfolgszahl, double Quote) {
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = "Fuzz-Neu";
    Datensatz.Stufe = Stufe;
    Datensatz.AnzahlRichtige = Richtige;
    Datensatz.Erfolgszahl = Erfolgszahl;
    Datensatz.Quote = Quote;
    return Datensatz;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    const std::string_view Inhalt = fuzz::AlsText(Daten, Groesse);
    // The new line must be recognisable: content that already names it proves nothing.
    if (Inhalt.find("Fuzz-Neu") != std::string_view::npos)
        return 0;
    const auto Deutsch = TRegionaleEinstellungen::Deutsch();
    // Above nearly everything, in the middle, and below everything.
    PruefeMischung(Inhalt, Ergebnis(10, 60, 100000, 100.0), Deutsch);
    PruefeMischung(Inhalt, Ergebnis(5, 12, 35, 66.67), Deutsch);
    PruefeMischung(Inhalt, Ergebnis(1, 0, 0, 0.0), Deutsch);
    PruefeMischung(Inhalt, Ergebnis(5, 12, 35, 66.67), TRegionaleEinstellungen::Englisch());
    return 0;
}
