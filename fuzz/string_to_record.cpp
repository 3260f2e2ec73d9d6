// Reading one stored line: it raises nothing but the program's own errors, and a line it
// accepts is written back by RecordToString to a line that reads back to the same record.

#include "fuzzhilfen.h"

#include "results/rangliste.h"
#include "support/fehler.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace fribo;

// What RecordToString makes of a name: ";" becomes ",", control characters blanks.
std::string Bereinigt(std::string Name) {
    for (char& Zeichen : Name) {
        const auto Byte = static_cast<unsigned char>(Zeichen);
        if (Zeichen == ';')
            Zeichen = ',';
        else if (Byte < 0x20 || Byte == 0x7F)
            Zeichen = ' ';
    }
    return Name;
}

void PruefeZeile(std::string_view Zeile, const TRegionaleEinstellungen& Regional) {
    const TRangliste Rangliste(fuzz::Umgebung(Regional));
    TDatensatz Datensatz;
    try {
        Datensatz = Rangliste.StringToRecord(Zeile);
    } catch (const TFehler&) {
        return;
    }
    FUZZ_PRUEFE(Datensatz.Teilnehmer.find_first_of(";\r") == std::string::npos);
    FUZZ_PRUEFE(Datensatz.Zeit.find_first_of(";\r") == std::string::npos);

    const std::string Neu = Rangliste.RecordToString(Datensatz);
    FUZZ_PRUEFE(Neu.ends_with('\r'));
    TDatensatz Wieder;
    try {
        Wieder = Rangliste.StringToRecord(Neu);
    } catch (const TFehler&) {
        FUZZ_PRUEFE(!"a line written by RecordToString was refused");
    }
    FUZZ_PRUEFE(Wieder.Teilnehmer == Bereinigt(Datensatz.Teilnehmer));
    FUZZ_PRUEFE(Wieder.Stufe == Datensatz.Stufe);
    FUZZ_PRUEFE(Wieder.AnzahlRichtige == Datensatz.AnzahlRichtige);
    FUZZ_PRUEFE(Wieder.Erfolgszahl == Datensatz.Erfolgszahl);
    FUZZ_PRUEFE(FormatiereZahl(Wieder.Quote, Regional) ==
                FormatiereZahl(Datensatz.Quote, Regional));
    FUZZ_PRUEFE(Wieder.Zeit == FormatiereZeitstempel(testhilfen::FesteZeit(), Regional));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    const std::string_view Zeile = fuzz::AlsText(Daten, Groesse);
    for (const auto& Regional : fuzz::AlleEinstellungen())
        PruefeZeile(Zeile, Regional);
    return 0;
}
