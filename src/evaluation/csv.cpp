#include "evaluation/csv.h"

#include "results/ranglistenzeile.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace fribo {

namespace {

bool BrauchtAnfuehrung(std::string_view Feld) {
    return Feld.find_first_of(";\"\r\n") != std::string_view::npos;
}

void HaengeFeldAn(std::string& Ziel, std::string_view Feld) {
    if (!BrauchtAnfuehrung(Feld)) {
        Ziel += Feld;
        return;
    }
    Ziel += '"';
    for (const char Zeichen : Feld) {
        if (Zeichen == '"')
            Ziel += '"';
        Ziel += Zeichen;
    }
    Ziel += '"';
}

// Bytes of Wort equal to the byte repeated in Muster: their high bit set, all others clear.
std::uint64_t GleicheBytes(std::uint64_t Wort, std::uint64_t Muster) {
    constexpr std::uint64_t SIEBEN = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = Wort ^ Muster;
    return ~(((x & SIEBEN) + SIEBEN) | x | SIEBEN);
}

// The number of ";" in Zeile, or more than the fields can have when a double quote or a line
// feed is in it: one pass, eight bytes at a time.
std::size_t ZaehleTrenner(std::string_view Zeile) {
    constexpr std::uint64_t SEMIKOLONS = 0x3B3B3B3B3B3B3B3BULL;
    constexpr std::uint64_t ANFUEHRUNGEN = 0x2222222222222222ULL;
    constexpr std::uint64_t ZEILENVORSCHUEBE = 0x0A0A0A0A0A0A0A0AULL;
    std::size_t Trenner = 0;
    std::uint64_t Besonders = 0;
    std::size_t i = 0;
    for (; i + 8 <= Zeile.size(); i += 8) {
        std::uint64_t Wort;
        std::memcpy(&Wort, Zeile.data() + i, 8);
        Trenner += static_cast<std::size_t>(std::popcount(GleicheBytes(Wort, SEMIKOLONS)));
        Besonders |= GleicheBytes(Wort, ANFUEHRUNGEN) | GleicheBytes(Wort, ZEILENVORSCHUEBE);
    }
    for (; i < Zeile.size(); ++i) {
        Trenner += Zeile[i] == ';';
        Besonders |= Zeile[i] == '"' || Zeile[i] == '\n';
    }
    return Besonders != 0 ? ANZAHL_FELDER : Trenner;
}

} // namespace

void HaengeCsvZeileAn(std::string& Ziel, int Rang, std::string_view Zeile) {
    std::array<char, 16> Zahl{};
    Ziel.append(Zahl.data(), std::to_chars(Zahl.data(), Zahl.data() + Zahl.size(), Rang).ptr);
    Ziel += ';';
    // A line of exactly six fields in which nothing needs quotes is already its CSV row.
    if (ZaehleTrenner(Zeile) == ANZAHL_FELDER - 1) {
        Ziel += Zeile;
    } else {
        const TGespeicherteZeile Felder = LiesZeile(Zeile, ",");
        for (std::size_t i = 0; i < ANZAHL_FELDER; ++i) {
            if (i > 0)
                Ziel += ';';
            HaengeFeldAn(Ziel, Felder.Feld[i]);
        }
    }
    Ziel += "\r\n";
}

} // namespace fribo
