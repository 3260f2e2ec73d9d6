// The whole-number reader: it raises nothing but TUngueltigeZahl (a whole message naming the
// text), accepts exactly blanks, an optional sign and decimal digits within 32 bits, and every
// value it accepts reads back from std::to_string.

#include "fuzzhilfen.h"

#include "support/fehler.h"
#include "support/regional.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

bool HatSteuerzeichen(std::string_view Text) {
    for (const char Zeichen : Text)
        if (static_cast<unsigned char>(Zeichen) < 0x20 || Zeichen == 0x7F)
            return true;
    return false;
}

// A plain reading of the same rule, to compare against.
std::optional<std::int64_t> Erwartet(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    bool Negativ = false;
    if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) {
        Negativ = Text.front() == '-';
        Text.remove_prefix(1);
    }
    if (Text.empty())
        return std::nullopt;
    std::int64_t Wert = 0;
    for (const char Zeichen : Text) {
        if (Zeichen < '0' || Zeichen > '9')
            return std::nullopt;
        Wert = std::min<std::int64_t>(Wert * 10 + (Zeichen - '0'), std::int64_t{1} << 40);
    }
    if (Negativ)
        Wert = -Wert;
    if (Wert < INT32_MIN || Wert > INT32_MAX)
        return std::nullopt;
    return Wert;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    using namespace fribo;
    const std::string_view Text = fuzz::AlsText(Daten, Groesse);
    const std::optional<std::int64_t> Soll = Erwartet(Text);
    std::int32_t Wert = 0;
    try {
        Wert = LiesGanzzahl(Text);
    } catch (const TUngueltigeZahl& Fehler) {
        FUZZ_PRUEFE(!Soll.has_value());
        // The whole message reaches the user and names the text, made showable and short.
        const std::string_view Nachricht = Fehler.what();
        FUZZ_PRUEFE(Nachricht == ZitatFuerMeldung(Text) + " ist keine gültige ganze Zahl.");
        FUZZ_PRUEFE(Nachricht.size() < 200);
        if (!HatSteuerzeichen(Text) && Text.size() <= 80)
            FUZZ_PRUEFE(Nachricht.find(Text) != std::string_view::npos);
        return 0;
    }
    FUZZ_PRUEFE(Soll.has_value() && *Soll == Wert);
    FUZZ_PRUEFE(LiesGanzzahl(std::to_string(Wert)) == Wert);
    return 0;
}
