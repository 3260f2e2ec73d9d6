// The ranking text: the first ten lines of the ranking file as tab-aligned rows, shown under
// the ranking window's column header.

#include "results/rangliste.h"

#include <array>
#include <charconv>
#include <cstring>

namespace fribo {

namespace {

// GibMirSpielername as a view into DateiInhalt, without copying the name.
std::string_view SpielernameAb(std::string_view DateiInhalt, std::size_t& Position) {
    if (Position > DateiInhalt.size())
        Position = DateiInhalt.size();
    const std::size_t Anfang = Position;
    while (Position < DateiInhalt.size() && DateiInhalt[Position] != ';')
        ++Position;
    return DateiInhalt.substr(Anfang, Position - Anfang);
}

} // namespace

std::string TRangliste::FormatiereSieger(std::string_view DateiInhalt) {
    std::string Ergebnis = "1\t";
    if (DateiInhalt.empty())
        return Ergebnis;
    // The last byte (the end marker) is never looked at, not even by the name scan.
    const std::string_view Inhalt = DateiInhalt.substr(0, DateiInhalt.size() - 1);
    // The scan ends at the tenth carriage return at the latest, and every byte it reads gives
    // at most four bytes of text (a carriage return, a row number of up to two digits and a
    // tab; three tabs after a name). So the text is written into a buffer of that size, which
    // never has to grow.
    std::array<std::size_t, 10> Zeilenenden{}; // positions of the first ten carriage returns
    std::size_t AnzahlZeilenenden = 0;
    std::size_t Bereich = 0;
    while (AnzahlZeilenenden < Zeilenenden.size() && Bereich < Inhalt.size()) {
        const std::size_t Ende = Inhalt.find(ZEILENENDE, Bereich);
        if (Ende == std::string_view::npos) {
            Bereich = Inhalt.size();
            break;
        }
        Zeilenenden[AnzahlZeilenenden++] = Ende;
        Bereich = Ende + 1;
    }
    Ergebnis.resize(2 + 4 * Bereich);
    char* Aus = Ergebnis.data() + 2;
    const auto Schreibe = [&Aus](std::string_view Text) {
        std::memcpy(Aus, Text.data(), Text.size());
        Aus += Text.size();
    };
    int Spalte = 2;
    int AnzahlEintraege = 0;
    std::string_view Spielername;
    std::size_t Zeichen = 0;
    while (Zeichen < Inhalt.size() && AnzahlEintraege < ANZAHL_ANGEZEIGTE) {
        if (Inhalt[Zeichen] == ZEILENENDE) {
            Spalte = 1;
            ++AnzahlEintraege;
        }
        if (Spalte == 2) {
            // Leaves Zeichen on the ";" after the name. A damaged line without one ends its
            // name at its carriage return, so it stays one row and the list ten rows at most.
            std::size_t Zeilenende = Inhalt.size();
            for (std::size_t k = 0; k < AnzahlZeilenenden; ++k)
                if (Zeilenenden[k] >= Zeichen) {
                    Zeilenende = Zeilenenden[k];
                    break;
                }
            Spielername = SpielernameAb(Inhalt.substr(0, Zeilenende), Zeichen);
            Schreibe(Spielername);
            if (Zeichen >= Inhalt.size())
                break;
            if (Inhalt[Zeichen] == ZEILENENDE) {
                Spalte = 1;
                ++AnzahlEintraege;
            }
        }
        const char Byte = Inhalt[Zeichen];
        if (Byte == ';' || Byte == ZEILENENDE) {
            if (Spalte == 1 && AnzahlEintraege < ANZAHL_ANGEZEIGTE &&
                DateiInhalt[Zeichen + 1] != ENDEMARKE) {
                *Aus++ = ZEILENENDE;
                Aus = std::to_chars(Aus, Aus + 2, AnzahlEintraege + 1).ptr;
                *Aus++ = '\t';
            } else if (Spalte == 2) {
                Schreibe(ErgaenzeTab(AnzahlZeichen(Spielername)));
            } else {
                *Aus++ = '\t';
            }
            ++Spalte;
        } else {
            // The bytes up to the next separator, in one piece.
            std::size_t Ende = Zeichen + 1;
            while (Ende < Inhalt.size() && Inhalt[Ende] != ';' && Inhalt[Ende] != ZEILENENDE)
                ++Ende;
            Schreibe(Inhalt.substr(Zeichen, Ende - Zeichen));
            Zeichen = Ende - 1;
        }
        ++Zeichen;
    }
    Ergebnis.resize(static_cast<std::size_t>(Aus - Ergebnis.data()));
    return Ergebnis;
}

std::string TRangliste::GibMirSpielername(std::string_view DateiInhalt, std::size_t& Position) {
    return std::string(SpielernameAb(DateiInhalt, Position));
}

int TRangliste::AnzahlZeichen(std::string_view Wort) {
    int Anzahl = 0;
    for (const char Zeichen : Wort)
        if (static_cast<unsigned char>(Zeichen) != 0xC3)
            ++Anzahl;
    return Anzahl;
}

std::string_view TRangliste::ErgaenzeTab(int WortLaenge) {
    if (WortLaenge <= 7)
        return "\t\t\t";
    if (WortLaenge <= 14)
        return "\t\t";
    return "\t";
}

} // namespace fribo
