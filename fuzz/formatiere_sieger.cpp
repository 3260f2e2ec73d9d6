// Formatting the ranking text of arbitrary file content: at most ten rows, the first row
// number always there, and no read past the end of the content (AddressSanitizer watches the
// input buffer, which has exactly the input's size). The name scan is driven from several
// start positions, including ones past the end.

#include "fuzzhilfen.h"

#include "results/rangliste.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    using fribo::TRangliste;
    const std::string_view Inhalt = fribo::fuzz::AlsText(Daten, Groesse);

    const std::string Text = TRangliste::FormatiereSieger(Inhalt);
    FUZZ_PRUEFE(Text.starts_with("1\t"));
    FUZZ_PRUEFE(std::count(Text.begin(), Text.end(), '\r') <= 9);
    // Each byte of the content gives at most a row start ("\r", two digits, tab) or three
    // tabs; the end marker is never shown.
    FUZZ_PRUEFE(Text.size() <= 2 + 4 * Inhalt.size());

    for (const std::size_t Start : {std::size_t{0}, Groesse / 2, Groesse, Groesse + 1}) {
        std::size_t Position = Start;
        const std::string Name = TRangliste::GibMirSpielername(Inhalt, Position);
        FUZZ_PRUEFE(Position <= Inhalt.size());
        FUZZ_PRUEFE(Position == Inhalt.size() || Inhalt[Position] == ';');
        FUZZ_PRUEFE(Name.find(';') == std::string::npos);
        FUZZ_PRUEFE(Name.size() == Position - std::min(Start, Inhalt.size()));
        FUZZ_PRUEFE(TRangliste::AnzahlZeichen(Name) >= 0);
        FUZZ_PRUEFE(static_cast<std::size_t>(TRangliste::AnzahlZeichen(Name)) <= Name.size());
    }
    return 0;
}
