// Reading one stored line without throwing, and the moment of its date field: the fields are
// the line's own bytes between its ";", an integer that reads is the one the answer reader
// finds in its text, and a moment that reads is written and read back to itself.

#include "fuzzhilfen.h"

#include "results/ranglistenzeile.h"
#include "support/fehler.h"
#include "support/regional.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace {

using namespace fribo;

// The wall-clock parts of local seconds.
std::tm AlsTm(std::int64_t Sekunden) {
    using namespace std::chrono;
    const local_seconds Moment{seconds(Sekunden)};
    const local_days Tag = floor<days>(Moment);
    const year_month_day Datum(Tag);
    const hh_mm_ss Uhrzeit(Moment - Tag);
    std::tm Zeit{};
    Zeit.tm_year = static_cast<int>(Datum.year()) - 1900;
    Zeit.tm_mon = static_cast<int>(static_cast<unsigned>(Datum.month())) - 1;
    Zeit.tm_mday = static_cast<int>(static_cast<unsigned>(Datum.day()));
    Zeit.tm_hour = static_cast<int>(Uhrzeit.hours().count());
    Zeit.tm_min = static_cast<int>(Uhrzeit.minutes().count());
    Zeit.tm_sec = static_cast<int>(Uhrzeit.seconds().count());
    return Zeit;
}

void PruefeZeile(std::string_view Eingabe, const TRegionaleEinstellungen& Regional) {
    const TGespeicherteZeile Zeile = LiesZeile(Eingabe, Regional.Dezimaltrenner);
    FUZZ_PRUEFE(Zeile.AnzahlFelder >= 1 && Zeile.AnzahlFelder <= ANZAHL_FELDER);
    FUZZ_PRUEFE(Zeile.Vollstaendig() == BeschreibeMangel(Zeile).empty());

    // The fields joined by ";" begin the line up to its first carriage return; with fewer than
    // six fields they are all of it.
    const std::string_view Bis = Eingabe.substr(0, Eingabe.find(ZEILENENDE));
    std::string Zusammen;
    for (std::size_t i = 0; i < Zeile.AnzahlFelder; ++i) {
        FUZZ_PRUEFE(Zeile.Feld[i].find(';') == std::string_view::npos);
        FUZZ_PRUEFE(Zeile.Feld[i].find(ZEILENENDE) == std::string_view::npos);
        Zusammen += (i > 0 ? ";" : "") + std::string(Zeile.Feld[i]);
    }
    FUZZ_PRUEFE(Bis.starts_with(Zusammen));
    if (Zeile.AnzahlFelder < ANZAHL_FELDER)
        FUZZ_PRUEFE(Zusammen == Bis);

    // An integer that reads is the one the answer reader finds in the same text.
    const int Zahlen[] = {Zeile.Stufe, Zeile.AnzahlRichtige, Zeile.Erfolgszahl};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!Zeile.ZahlGelesen[i])
            continue;
        try {
            FUZZ_PRUEFE(LiesGanzzahl(Zeile.Feld[i + 1]) == Zahlen[i]);
        } catch (const TUngueltigeZahl&) {
            FUZZ_PRUEFE(!"a field the line reader read is no whole number");
        }
    }

    // A moment that reads, written again as Fribo writes it (the German form is read under
    // every setting), reads back to the same moment.
    const TDatumsformate Formate(Regional);
    const std::int64_t Moment = LiesZeitpunkt(Zeile.Feld[5], Formate);
    if (Moment != KEIN_ZEITPUNKT) {
        FUZZ_PRUEFE(Zeile.AnzahlFelder == ANZAHL_FELDER);
        const std::string Wieder =
            FormatiereZeitstempel(AlsTm(Moment), TRegionaleEinstellungen::Deutsch());
        FUZZ_PRUEFE(LiesZeitpunkt(Wieder, Formate) == Moment);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    const std::string_view Eingabe = fuzz::AlsText(Daten, Groesse);
    for (const TRegionaleEinstellungen& Regional : fuzz::AlleEinstellungen())
        PruefeZeile(Eingabe, Regional);
    // The date field alone, as the table reads it.
    for (const TRegionaleEinstellungen& Regional : fuzz::AlleEinstellungen())
        LiesZeitpunkt(Eingabe, TDatumsformate(Regional));
    return 0;
}
