#pragma once
// The teacher's view of the task record, counted once: every line of the record read a single
// time into compact arrays (a pupil and an exercise per line, its task, verdict and time), so
// that a change of pupil, period or level counts from these arrays and never reads the text
// again. Plain C++ on the core, without Qt: the counting runs beside the window.

#include "results/aufgabenprotokoll.h"
#include "results/ranglistenzeile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fribo {

// An answer of a task's cell counts as slow above FLUESSIG_MS; the bands of the grid.
inline constexpr std::int64_t LANGSAM_MS = 6000;

// What part of the record the view counts.
struct TAufgabenfilter {
    static constexpr std::int64_t OFFEN_UNTEN = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t OFFEN_OBEN = std::numeric_limits<std::int64_t>::max();
    int Schueler = -1; // index into Namen(); -1: the whole class
    // Calendar days (local, days since 1970-01-01), both included. A bounded period leaves
    // out the lines whose stamp does not read.
    std::int64_t VonTag = OFFEN_UNTEN;
    std::int64_t BisTag = OFFEN_OBEN;
    int Stufe = 0; // 0: every level
};

// One task under a filter.
struct TAufgabenwert {
    std::uint32_t Antworten = 0;
    std::uint32_t Falsch = 0;   // wrong, unreadable or not in time
    std::int64_t MedianMs = -1; // of every answer; -1 without answers
};

// How a task's cell is coloured.
enum class TBewertung {
    Keine,    // no answer in the filter: grey
    Sicher,   // at most 10 % not right and a median of at most FLUESSIG_MS: green
    Unsicher, // between: yellow
    Ueben,    // more than 30 % not right or a median above LANGSAM_MS: red
};
TBewertung Bewerte(const TAufgabenwert& Wert);

// A task as posed: operator ("+", "-", "*", ":") and both operands as shown.
struct TAufgabenschluessel {
    std::string Operator;
    std::string Zahl1;
    std::string Zahl2;
    bool operator==(const TAufgabenschluessel&) const = default;
};

// The task as the teacher reads it: "7 · 8", "56 : 8", "12 − 5".
std::string SchreibeAufgabe(const TAufgabenschluessel& Aufgabe);

// A day number (days since 1970-01-01) of local wall-clock seconds.
std::int64_t TagDerSekunden(std::int64_t Sekunden);

struct TDateizaehlung;

class TAufgabenstatistik {
public:
    TAufgabenstatistik() = default;
    // Reads Inhalt (a record's content, any number of files joined) once. Formate: how the
    // stamps read (the regional settings of the ranking file).
    static TAufgabenstatistik Zaehle(std::string_view Inhalt, const TDatumsformate& Formate);

    // Reads a file's content; nothing when there is no such file. Throws what the file's
    // reading throws (its message names the file).
    using TLeser = std::function<std::optional<std::string>(const std::string& Pfad)>;
    // The record of the files Pfade, in this order, as Zaehle would count their contents
    // joined. Up to Faeden files are read and counted at once: over millions of lines one
    // processor would keep the teacher waiting for seconds. A file that cannot be read is left
    // out with its message; std::bad_alloc is thrown on.
    static TDateizaehlung ZaehleDateien(const std::vector<std::string>& Pfade, const TLeser& Lies,
                                        const TDatumsformate& Formate, unsigned Faeden);

    // The pupils in the order they first appear.
    const std::vector<std::string>& Namen() const { return Schuelernamen; }
    int FindeSchueler(std::string_view Name) const;
    const std::vector<TAufgabenschluessel>& Aufgaben() const { return Schluessel; }
    // The index of a task in Aufgaben(); -1 when the record has none such.
    int FindeAufgabe(std::string_view Operator, std::string_view Zahl1,
                     std::string_view Zahl2) const;
    std::size_t Zeilen() const { return Antworten.size(); }
    std::size_t Beschaedigt() const { return BeschaedigteZeilen; }
    // Levels that occur, ascending.
    std::vector<int> Stufen() const;
    // Calls Besuche for every exercise of the record (the tasks of one pupil under one stamp
    // and level), in record order: the name, the stamp as stored, seconds per task (-1 when
    // they do not fit a byte) and decimals.
    void FuerJedeUebung(const std::function<void(std::string_view Name, std::string_view Zeitpunkt,
                                                 int Sekunden, bool Kommazahlen)>& Besuche) const;

    // Every task's values under Filter, indexed as Aufgaben(); on up to Faeden threads.
    std::vector<TAufgabenwert> Werte(const TAufgabenfilter& Filter, unsigned Faeden = 1) const;
    // Who did not answer task Aufgabe right under Filter: pupil (index into Namen()) and how
    // often, most often first, then by first appearance.
    std::vector<std::pair<int, std::uint32_t>> Verfehlt(int Aufgabe,
                                                        const TAufgabenfilter& Filter) const;
    // The box "Fehler üben" of pupil Schueler at Jetzt (local wall-clock seconds) over every
    // kind of arithmetic, as ErmittleFehlerbox gives it from the record's text.
    std::vector<TUebungsaufgabe> Fehlerbox(int Schueler, std::int64_t Jetzt,
                                           const TDatumsformate& Formate) const;

private:
    struct TTeil;
    static TTeil ZaehleTeil(std::string_view Inhalt, const TDatumsformate& Formate);
    static TAufgabenstatistik Fuege(std::vector<TTeil>& Teile, unsigned Faeden);

    struct TUebung {
        std::uint32_t Schueler = 0;
        int Stufe = 0;
        std::int64_t Tag = TAufgabenfilter::OFFEN_UNTEN; // OFFEN_UNTEN: the stamp does not read
        std::uint32_t Stempel = 0;                       // index into Stempeltexte
        std::int8_t Sekunden = -1;                       // per task; -1: beyond a byte
        bool Kommazahlen = false;
    };
    // One answer: its exercise, and its time in milliseconds shifted left by one with the
    // lowest bit set when it was not right.
    struct TAntwort {
        std::uint32_t Uebung = 0;
        std::uint32_t MsUndFalsch = 0;
    };
    std::vector<unsigned char> Maske(const TAufgabenfilter& Filter) const;

    std::vector<std::string> Schuelernamen;
    std::unordered_map<std::string, int> Schuelerindex;
    std::vector<TAufgabenschluessel> Schluessel;
    std::unordered_map<std::string, int> Aufgabenindex; // operator, "\n", operand, "\n", operand
    std::vector<std::string> Stempeltexte;
    std::vector<TUebung> Uebungen;
    // The answers grouped by task, each group in record order: task t has
    // Antworten[Beginn[t]] up to Antworten[Beginn[t + 1]].
    std::vector<std::size_t> Beginn;
    std::vector<TAntwort> Antworten;
    std::size_t BeschaedigteZeilen = 0;
};

struct TDateizaehlung {
    TAufgabenstatistik Statistik;
    std::size_t Dateien = 0;            // files read
    std::vector<std::string> Meldungen; // one German message per file that could not be read
};

// The tasks of one operator that were missed most often and those answered most slowly.
struct TSchwierigeAufgabe {
    int Aufgabe = -1; // index into Aufgaben()
    TAufgabenwert Wert;
    std::vector<std::pair<int, std::uint32_t>> Verfehlt; // as TAufgabenstatistik::Verfehlt
};
struct TSchwierigeAufgaben {
    std::string Operator;
    // At most Anzahl tasks with any answer not right: most misses first, then the higher
    // share, then the slower median.
    std::vector<TSchwierigeAufgabe> Falsch;
    // At most Anzahl tasks whose median is above FLUESSIG_MS, slowest first.
    std::vector<TSchwierigeAufgabe> Langsam;
};
// For every operator that has answers under Filter ("+", "-", "*", ":" in this order).
// Werte: Statistik.Werte(Filter).
std::vector<TSchwierigeAufgaben> ErmittleSchwierige(const TAufgabenstatistik& Statistik,
                                                    const std::vector<TAufgabenwert>& Werte,
                                                    const TAufgabenfilter& Filter,
                                                    std::size_t Anzahl);

} // namespace fribo
