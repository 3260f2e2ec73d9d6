#pragma once
// The fixed moment and the German settings that tests and fuzz targets stamp ranking lines
// with, so that the lines they expect can be written down.

#include "results/anzeige.h"
#include "support/regional.h"

#include <ctime>
#include <string>
#include <utility>

namespace fribo::testhilfen {

inline std::tm Zeitpunkt(int Tag, int Monat, int Jahr, int Stunde, int Minute, int Sekunde) {
    std::tm Zeit{};
    Zeit.tm_mday = Tag;
    Zeit.tm_mon = Monat - 1;
    Zeit.tm_year = Jahr - 1900;
    Zeit.tm_hour = Stunde;
    Zeit.tm_min = Minute;
    Zeit.tm_sec = Sekunde;
    return Zeit;
}

// 14.12.2024 11:13:05
inline std::tm FesteZeit() {
    return Zeitpunkt(14, 12, 2024, 11, 13, 5);
}

// The stamp FesteZeit gives under German settings.
inline constexpr const char* ZEITSTEMPEL = "14.12.2024 11:13:05";

// German settings, the fixed clock, the given ranking file and display.
inline TErgebnisUmgebung DeutscheUmgebung(std::string Dateipfad = "sieger.txt",
                                          TErgebnisAnzeige* Anzeige = nullptr) {
    TErgebnisUmgebung Umgebung;
    Umgebung.Anzeige = Anzeige;
    Umgebung.Regional = TRegionaleEinstellungen::Deutsch();
    Umgebung.Dateipfad = std::move(Dateipfad);
    Umgebung.Uhr = FesteZeit;
    return Umgebung;
}

} // namespace fribo::testhilfen
