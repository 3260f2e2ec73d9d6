#pragma once
// The ranking file "sieger.txt" and the ranking text built from it.
//
// File format: zero or more lines of six ";"-separated fields (name, level, right answers,
// success number, success rate, date and time), each ended by a lone carriage return, then
// the end marker 0x01 as the last byte. Best result first.

#include "results/anzeige.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace fribo {

inline constexpr char ENDEMARKE = '\x01';
inline constexpr char ZEILENENDE = '\r';
inline constexpr const char* Dateiname = "sieger.txt";
// Rows of the ranking text: the best results shown after a competition.
inline constexpr int ANZAHL_ANGEZEIGTE = 10;

// Header of the ranking window's list, aligned by tab stops every eight cells.
inline constexpr const char* SPALTENKOPF =
    "Rang\tSpieler\t\t\tStufe\tRicht.\tErfolg\tQuote\tDatum\t\t\t\t";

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

class TRangliste {
public:
    explicit TRangliste(TErgebnisUmgebung Umgebung);

    // Merges the result into the file under an exclusive lock and replaces the file
    // atomically. Throws TDateiFehler or TUngueltigeZahl; the old file then stays as it was.
    void SpeichereErfolg(const TDatensatz& Datensatz);
    // The whole file, end marker included; empty when there is no file. Throws TDateiFehler.
    std::string LadeRangliste() const;
    // Rangliste with the new result's line at its place.
    std::string ErgaenzeDatensatzInRangliste(const TDatensatz& Datensatz,
                                             std::string_view Rangliste) const;
    // The line of a result, carriage return included, stamped with the current time.
    std::string RecordToString(const TDatensatz& Datensatz) const;
    // The record of one stored line. Throws TUngueltigeZahl.
    TDatensatz StringToRecord(std::string_view Eintrag) const;

    // Reads the file and has the display show a new ranking window. Throws TDateiFehler.
    void ZeigeRangliste() const;
    // The ranking text of the first ten lines of DateiInhalt.
    static std::string FormatiereSieger(std::string_view DateiInhalt);
    // The bytes from Position up to the next ";"; Position is left on the ";" (or the end).
    static std::string GibMirSpielername(std::string_view DateiInhalt, std::size_t& Position);
    // Bytes of Wort that are not 0xC3: characters U+00C0..U+00FF count once.
    static int AnzahlZeichen(std::string_view Wort);

private:
    static std::string_view ErgaenzeTab(int WortLaenge);

    // The merged content as pieces in file order, so that a save writes them without first
    // copying the whole file into one text.
    struct TStuecke;
    void SetzeZusammen(const TDatensatz& Datensatz, std::string_view Rangliste,
                       TStuecke& Teile) const;

    TErgebnisUmgebung Umgebung;
};

} // namespace fribo
