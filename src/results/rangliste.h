#pragma once
// The ranking list "sieger.txt": saving a result into it and the ranking text shown from it.
// The file store lives in ranglistendatei, the line format and the merge in ranglistenzeile.

#include "ablage/ausgang.h"
#include "results/anzeige.h"
#include "results/ranglistenzeile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace fribo {

inline constexpr const char* Dateiname = "sieger.txt";
// Rows of the ranking text: the best results shown after a competition.
inline constexpr int ANZAHL_ANGEZEIGTE = 10;

// Header of the ranking window's list, aligned by tab stops every eight cells.
inline constexpr const char* SPALTENKOPF =
    "Rang\tSpieler\t\t\tStufe\tRicht.\tErfolg\tQuote\tDatum\t\t\t\t";

// The message that a ranking file is missing and the result waits for it.
std::string RanglisteFehlt(const std::string& Dateipfad);

// The record of a stored line: name, level, right answers, points, rate and date.
TDatensatz DatensatzAus(const TGespeicherteZeile& Zeile);

// Whether Inhalt holds Zeile (carriage return included) as one whole line.
bool EnthaeltZeile(std::string_view Inhalt, std::string_view Zeile);

// The kind of a ranking line in the outbox (TAusgangsregeln::Name).
inline constexpr const char* RANGLISTENEINTRAG = "Rangliste";

// The outbox's rules for ranking lines: a kept line must be complete (Dezimaltrenner: the
// user's, for reading its rate), and goes into the ranking file by the merge of FuegeEin.
TAusgangsregeln Ranglistenregeln(const std::string& Dezimaltrenner);

class TRangliste {
public:
    explicit TRangliste(TErgebnisUmgebung Umgebung);

    const TErgebnisUmgebung& GibMirUmgebung() const { return Umgebung; }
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

    TErgebnisUmgebung Umgebung;
};

} // namespace fribo
