#pragma once
// The line format of the ranking file and the merge of a new result into it.
//
// File format: zero or more lines of six ";"-separated fields (name, level, right answers,
// success number, success rate, date and time), each ended by a lone carriage return, then
// the end marker 0x01 as the last byte. Best result first.

#include "support/regional.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

inline constexpr char ENDEMARKE = '\x01';
inline constexpr char ZEILENENDE = '\r';
inline constexpr std::size_t ANZAHL_FELDER = 6;

// One exercise result.
struct TDatensatz {
    int Rang = 0;
    int Stufe = 0;
    int AnzahlAufgaben = 0;
    int AnzahlRichtige = 0;
    int DauerProRechnung = 0;
    int Erfolgszahl = 0;
    double Quote = 0.0;
    bool Kommazahlen = false;
    std::string Art;
    std::string Teilnehmer;
    std::string Zeit;
};

// One stored line as it reads, without throwing: the fields as views into the line, and the
// numbers of those that read. A line damaged by hand keeps what it has.
struct TGespeicherteZeile {
    // Name, level, right answers, success number, rate, date: the bytes as stored. Fields
    // after the sixth are ignored; missing ones are empty.
    std::array<std::string_view, ANZAHL_FELDER> Feld{};
    std::size_t AnzahlFelder = 0; // 1 to 6
    int Stufe = 0;
    int AnzahlRichtige = 0;
    int Erfolgszahl = 0;
    double Quote = 0.0;
    // Whether field 1 (level) to 4 (rate) holds a readable number.
    std::array<bool, 4> ZahlGelesen{};

    bool Vollstaendig() const {
        return AnzahlFelder == ANZAHL_FELDER && ZahlGelesen == std::array{true, true, true, true};
    }
};

// Splits one line (without or with its carriage return; the line ends at its first carriage
// return) into its fields. Integers may have
// blanks around them; the rate reads with "," or "." or Dezimaltrenner.
TGespeicherteZeile LiesZeile(std::string_view Zeile, const std::string& Dezimaltrenner);

// A stored date and time as local wall-clock seconds since 1970-01-01 00:00 (no time zone
// is looked up), or KEIN_ZEITPUNKT, which sorts below every moment.
inline constexpr std::int64_t KEIN_ZEITPUNKT = INT64_MIN;

// The strptime patterns a stamp is read in, in this order: the regional short date, a blank
// and the long time; the regional date alone (midnight); the same in the German form, so that
// a file saved on a German PC reads under any locale.
struct TDatumsformate {
    explicit TDatumsformate(const TRegionaleEinstellungen& Regional);
    std::vector<std::string> Formate;
};

// The moment a stamp names, when the whole text matches one of the patterns and names a real
// calendar day and time of day; KEIN_ZEITPUNKT otherwise.
std::int64_t LiesZeitpunkt(std::string_view Text, const TDatumsformate& Formate);

// Why a line is damaged, in German ("Sie hat weniger als sechs Felder." or the field that does
// not read); empty for a complete line.
std::string BeschreibeMangel(const TGespeicherteZeile& Zeile);

// LiesZeile for a line that must be complete. Throws TUngueltigeZahl naming the file and the
// line.
TGespeicherteZeile LiesVollstaendigeZeile(std::string_view Zeile, const std::string& Dateipfad,
                                          const std::string& Dezimaltrenner);

// Calls Besuche(Nummer, Zeile) for every line of a file content that is not empty, in file
// order, without its carriage return. A last byte 0x01 (the end marker) belongs to no line; a
// last line without a carriage return still counts. Nummer counts from 1 and counts empty
// lines too, as the ranking text numbers its rows.
template <class TBesucher> void FuerJedeZeile(std::string_view Inhalt, TBesucher&& Besuche) {
    if (!Inhalt.empty() && Inhalt.back() == ENDEMARKE)
        Inhalt.remove_suffix(1);
    int Nummer = 0;
    std::size_t Anfang = 0;
    while (Anfang < Inhalt.size()) {
        ++Nummer;
        std::size_t Ende = Inhalt.find(ZEILENENDE, Anfang);
        if (Ende == std::string_view::npos)
            Ende = Inhalt.size();
        if (Ende > Anfang)
            Besuche(Nummer, Inhalt.substr(Anfang, Ende - Anfang));
        Anfang = Ende + 1;
    }
}

// The line of a result, carriage return included, stamped with Zeit. The format has no
// escaping: a ";" in the name becomes ",", every control character a blank.
std::string ErstelleZeile(const TDatensatz& Datensatz, const std::tm& Zeit,
                          const TRegionaleEinstellungen& Regional);

// The merged content as pieces in file order, so that a save writes them without first
// copying the whole file into one text. The pieces point into the merged content, into
// Ergaenzt and into NeueZeile.
struct TZusammenfuehrung {
    std::string Ergaenzt;  // the old content brought into form, when it had to be
    std::string NeueZeile; // the new result's line
    std::vector<std::string_view> Stuecke;

    std::string Zusammen() const;
};

// The ranking rule: points first, then the rate, then the right answers. Equal results do not
// rank above each other, so a new result goes below the stored equal ones. For a TDatensatz or
// a TGespeicherteZeile on either side.
template <class TNeu, class TAlt> bool RangiertDarueber(const TNeu& Neu, const TAlt& Alt) {
    if (Neu.Erfolgszahl != Alt.Erfolgszahl)
        return Neu.Erfolgszahl > Alt.Erfolgszahl;
    if (Neu.Quote != Alt.Quote)
        return Neu.Quote > Alt.Quote;
    return Neu.AnzahlRichtige > Alt.AnzahlRichtige;
}

// Puts NeueZeile (the line of Datensatz) into Rangliste at its place: below every stored line
// that ranks at least as high (points, then rate, then right answers). Only the lines above
// the place are read; empty lines among them vanish. A content that lacks the closing carriage
// return or end marker is completed. Throws TUngueltigeZahl, naming Dateipfad, for a
// damaged line above the place.
void FuegeEin(const TDatensatz& Datensatz, std::string NeueZeile, std::string_view Rangliste,
              const std::string& Dateipfad, const std::string& Dezimaltrenner,
              TZusammenfuehrung& Ergebnis);

} // namespace fribo
