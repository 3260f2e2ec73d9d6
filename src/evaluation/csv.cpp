#include "evaluation/csv.h"

#include "results/ranglistenzeile.h"

#include <array>
#include <charconv>

namespace fribo {

namespace {

// A spreadsheet runs a cell as a formula when it begins with one of "=+-@", and some strip
// leading white space first: a space, a no-break space (U+00A0, C2 A0 in UTF-8), a tab, CR or
// LF. A tab or CR before other text is harmless and stays as it is.
bool IstFormelanfang(std::string_view Feld) {
    constexpr std::string_view GESCHUETZTES_LEERZEICHEN = "\xC2\xA0";
    for (;;) {
        if (Feld.starts_with(GESCHUETZTES_LEERZEICHEN))
            Feld.remove_prefix(GESCHUETZTES_LEERZEICHEN.size());
        else if (!Feld.empty() &&
                 std::string_view(" \t\r\n").find(Feld.front()) != std::string_view::npos)
            Feld.remove_prefix(1);
        else
            break;
    }
    return !Feld.empty() && std::string_view("=+-@").find(Feld.front()) != std::string_view::npos;
}

void HaengeFeldAn(std::string& Ziel, std::string_view Feld, bool IstZahl) {
    // A leading apostrophe makes a spreadsheet show the text as it is; numbers keep their sign.
    const bool Schuetzen = !IstZahl && IstFormelanfang(Feld);
    if (Feld.find_first_of(";\"\r\n") == std::string_view::npos) {
        if (Schuetzen)
            Ziel += '\'';
        Ziel += Feld;
        return;
    }
    Ziel += '"';
    if (Schuetzen)
        Ziel += '\'';
    for (const char Zeichen : Feld) {
        if (Zeichen == '"')
            Ziel += '"';
        Ziel += Zeichen;
    }
    Ziel += '"';
}

} // namespace

void HaengeCsvZeileAn(std::string& Ziel, int Rang, const TGespeicherteZeile& Felder) {
    std::array<char, 16> Zahl{};
    Ziel.append(Zahl.data(), std::to_chars(Zahl.data(), Zahl.data() + Zahl.size(), Rang).ptr);
    for (std::size_t i = 0; i < ANZAHL_FELDER; ++i) {
        Ziel += ';';
        const bool IstZahl = i >= 1 && i <= 4 && Felder.ZahlGelesen[i - 1];
        HaengeFeldAn(Ziel, Felder.Feld[i], IstZahl);
    }
    Ziel += "\r\n";
}

} // namespace fribo
