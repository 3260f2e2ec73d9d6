/*
 * Puts text in quotes for error messages, either unchanged or shortened and stripped of control
 * characters.
 */
#include "support/fehler.h"

namespace fribo {

std::string InAnfuehrung(std::string_view Text) {
    std::string Ergebnis;
    Ergebnis.reserve(Text.size() + 2);
    Ergebnis += '"';
    Ergebnis += Text;
    Ergebnis += '"';
    return Ergebnis;
}

std::string ZitatFuerMeldung(std::string_view Text) {
    constexpr std::size_t HOECHSTLAENGE = 80;
    bool Gekuerzt = false;
    if (Text.size() > HOECHSTLAENGE) {
        // Text[80] exists because the size exceeds 80; a two-byte character at 79 and 80 moves
        // Ende to 79.
        std::size_t Ende = HOECHSTLAENGE;
        // Cut before a UTF-8 continuation byte, never inside a character.
        while (Ende > 0 && (static_cast<unsigned char>(Text[Ende]) & 0xC0) == 0x80)
            --Ende;
        Text = Text.substr(0, Ende);
        Gekuerzt = true;
    }
    std::string Ergebnis = "\"";
    Ergebnis.reserve(Text.size() + 6);
    for (const char Zeichen : Text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and turn into "?".
        const auto Byte = static_cast<unsigned char>(Zeichen);
        Ergebnis += Byte < 0x20 || Byte == 0x7F ? '?' : Zeichen;
    }
    if (Gekuerzt)
        Ergebnis += "…";
    Ergebnis += '"';
    return Ergebnis;
}

} // namespace fribo
