#pragma once
// Shared pieces of the fuzz targets: fixed regional settings, a fixed clock and the check
// that turns a broken property into a crash the fuzzer reports.

#include "gemeinsam/feste_umgebung.h"
#include "results/anzeige.h"
#include "support/regional.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace fribo::fuzz {

// German and English, settings without a thousands separator, and separators of several
// bytes (Arabic decimal and thousands separators, U+066B and U+066C).
inline std::array<TRegionaleEinstellungen, 4> AlleEinstellungen() {
    return {TRegionaleEinstellungen::Deutsch(), TRegionaleEinstellungen::Englisch(),
            TRegionaleEinstellungen{".", "", "%d/%m/%Y", "%H:%M:%S"},
            TRegionaleEinstellungen{"\xD9\xAB", "\xD9\xAC", "%d/%m/%Y", "%H:%M:%S"}};
}

// Every line a target makes carries the stamp of testhilfen::FesteZeit.
inline TErgebnisUmgebung Umgebung(const TRegionaleEinstellungen& Regional) {
    TErgebnisUmgebung Ergebnis = testhilfen::DeutscheUmgebung("fuzz/sieger.txt");
    Ergebnis.Regional = Regional;
    return Ergebnis;
}

[[noreturn]] inline void Verletzt(const char* Bedingung, const char* Datei, int Zeile) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", Datei, Zeile, Bedingung);
    std::abort();
}

inline std::string_view AlsText(const unsigned char* Daten, std::size_t Groesse) {
    return {reinterpret_cast<const char*>(Daten), Groesse};
}

inline std::size_t Anzahl(std::string_view Text, std::string_view Teil) {
    std::size_t Treffer = 0;
    for (auto Stelle = Text.find(Teil); Stelle != std::string_view::npos;
         Stelle = Text.find(Teil, Stelle + 1))
        ++Treffer;
    return Treffer;
}

} // namespace fribo::fuzz

// A property that must hold for every input; a broken one aborts, so the fuzzer keeps the
// input as a crash.
#define FUZZ_PRUEFE(Bedingung)                                                                     \
    do {                                                                                           \
        if (!(Bedingung))                                                                          \
            ::fribo::fuzz::Verletzt(#Bedingung, __FILE__, __LINE__);                               \
    } while (false)
