#include "evaluation/csv.h"

#include "results/ranglistenzeile.h"

#include <array>
#include <charconv>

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

} // namespace

void HaengeCsvZeileAn(std::string& Ziel, int Rang, std::string_view Zeile) {
    std::array<char, 16> Zahl{};
    Ziel.append(Zahl.data(), std::to_chars(Zahl.data(), Zahl.data() + Zahl.size(), Rang).ptr);
    Ziel += ';';
    // A line of exactly six fields in which nothing needs quotes is already its CSV row.
    std::size_t Trenner = 0;
    bool Besonders = false;
    for (const char Zeichen : Zeile) {
        Trenner += Zeichen == ';';
        Besonders |= Zeichen == '"' || Zeichen == '\n';
    }
    if (Trenner == ANZAHL_FELDER - 1 && !Besonders) {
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
