#pragma once
// The task record: every task of every saved exercise, one line each, and what is derived from
// it (the pupil's practice box "Fehler üben", the teacher's deletes and renames).
//
// File format: UTF-8 text that a spreadsheet opens. Fields are separated by ";"; a field holding
// ";", a double quote, a carriage return or a line feed is put in double quotes, with each
// double quote inside doubled (reading takes at most eight line breaks inside one field). Lines
// end with CR LF; reading takes LF and CR as well. A new file begins with a byte order mark
// and the line of column names AUFGABEN_KOPFZEILE. Every line of a task has twelve fields:
//
//   Version;Name;Zeitpunkt;Stufe;Sekunden;Kommazahlen;Operator;Zahl1;Zahl2;Antwort;Urteil;
//   Millisekunden
//
// Version is AUFGABEN_VERSION (1). A later version keeps these twelve fields in this order and
// only adds fields at the end, so that this version reads the first twelve of such a line.
// Every line carries its version, so lines of different versions may stand in one file and the
// lines of several files may be joined. Zeitpunkt is the stamp of the exercise's ranking line,
// the same text; Kommazahlen is "ja" or "nein"; Operator, Zahl1 and Zahl2 are the task as
// shown; Antwort as typed; Urteil "richtig", "falsch", "unlesbar" or "Zeit aus". A free text
// field (name, answer) that a spreadsheet would take for a formula (it begins with "=", "@",
// a tab, or with "+" or "-" and is no plain number) and one that begins with "'" is written
// with a "'" in front, which reading removes.

#include "results/ranglistenzeile.h"
#include "support/regional.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fribo {

inline constexpr int AUFGABEN_VERSION = 1;
inline constexpr std::size_t AUFGABEN_FELDER = 12;
// The first bytes of a new record: byte order mark and column names, CR LF included.
extern const std::string_view AUFGABEN_KOPFZEILE;

// An answer counts as fluent when right within this many milliseconds.
inline constexpr std::int64_t FLUESSIG_MS = 3000;
// The box "Fehler üben" lets a task go after this many days of fluent answers.
inline constexpr int FAECHER = 3;

enum class TUrteil { Richtig, Falsch, Unlesbar, ZeitAus };

// "richtig", "falsch", "unlesbar", "Zeit aus".
std::string_view BenenneUrteil(TUrteil Urteil);

// One task posed in an exercise, as the engine remembers it.
struct TAufgabenEintrag {
    std::string Operator; // "+", "-", "*", ":" as shown
    std::string Zahl1;    // operands as shown
    std::string Zahl2;
    std::string Antwort; // exactly as typed; empty when the time ran out
    TUrteil Urteil = TUrteil::Falsch;
    std::int64_t Millisekunden = 0; // from the task appearing to its judgement

    bool operator==(const TAufgabenEintrag&) const = default;
};

// What all tasks of one exercise share.
struct TUebungsangaben {
    std::string Name;      // written as the ranking line writes it (";" -> ",", controls -> " ")
    std::string Zeitpunkt; // the stamp of the exercise's ranking line
    int Stufe = 0;
    int Sekunden = 0; // seconds per task
    bool Kommazahlen = false;

    bool operator==(const TUebungsangaben&) const = default;
};

// One line of the record as read.
struct TAufgabenZeile {
    TUebungsangaben Uebung;
    TAufgabenEintrag Aufgabe;
    int Version = AUFGABEN_VERSION;

    bool operator==(const TAufgabenZeile&) const = default;
};

// One line of the record while it is read: the texts point into the content, or into the
// reader's buffer for a quoted field, and are valid only during the call that hands it over.
struct TAufgabenAnsicht {
    int Version = AUFGABEN_VERSION;
    std::string_view Name;
    std::string_view Zeitpunkt;
    int Stufe = 0;
    int Sekunden = 0;
    bool Kommazahlen = false;
    std::string_view Operator;
    std::string_view Zahl1;
    std::string_view Zahl2;
    std::string_view Antwort;
    TUrteil Urteil = TUrteil::Falsch;
    std::int64_t Millisekunden = 0;
    // Version, Name, Zeitpunkt, Stufe, Sekunden and Kommazahlen are those of the line handed
    // over just before, byte for byte (false when not known so): a counter need not compare
    // them. Most tasks of an exercise come so.
    bool WieVorher = false;

    TAufgabenZeile Kopiere() const; // a copy that owns its texts
};

struct TGelesenesProtokoll {
    std::vector<TAufgabenZeile> Zeilen; // in file order
    std::size_t Beschaedigt = 0;        // lines that did not read and were skipped
};

// The stamp field of a ranking line (its sixth field), the text Zeitpunkt takes.
std::string_view LiesStempelDerRanglistenzeile(std::string_view Ranglistenzeile);

// The lines of one exercise's tasks, in the order given, each ended by CR LF.
std::string FormatiereAufgaben(const TUebungsangaben& Uebung,
                               const std::vector<TAufgabenEintrag>& Aufgaben);

// Calls Besuche for every line of the record that reads, in content order, without copying any
// text; returns the number of lines that did not read. What reads and what is skipped as for
// LiesAufgabenprotokoll, which is built on it. For a view over many lines that keeps only
// counts.
std::size_t FuerJedeAufgabe(std::string_view Inhalt,
                            const std::function<void(const TAufgabenAnsicht&)>& Besuche);

// Reads a whole record's content, of any number of files joined. Never throws: a line that does
// not read (too few fields, a number or word that does not read, an unknown version, an open
// quote) is counted and skipped, reading goes on at the next line. Column name lines, byte order
// marks and empty lines are skipped without being counted.
TGelesenesProtokoll LiesAufgabenprotokoll(std::string_view Inhalt);

// The content without every line of Name (exact comparison, as the ranking file compares
// names); every other line, damaged ones too, stays byte for byte. Entfernt: the removed lines.
struct TProtokollaenderung {
    std::string Inhalt;
    std::vector<std::string> Entfernt; // the lines removed or replaced, CR LF included
    std::size_t Anzahl = 0;            // lines removed or renamed
};
TProtokollaenderung LoescheAufgabenVon(std::string_view Inhalt, std::string_view Name);

// The content without the lines of the exercises Uebungen, each a pupil's name and the stamp of
// the exercise's ranking line (both compared exactly); every other line stays byte for byte.
// For a result deleted while its pupil keeps others.
TProtokollaenderung
LoescheAufgabenDerUebungen(std::string_view Inhalt,
                           const std::vector<std::pair<std::string, std::string>>& Uebungen);

// The content with every line of Alt given the name Neu, in place; nothing else of any line
// changes. Entfernt: the old lines.
TProtokollaenderung BenenneAufgabenUm(std::string_view Inhalt, std::string_view Alt,
                                      std::string_view Neu);

// ---- The box "Fehler üben" ----
//
// A task (operator and both operands as shown) of a pupil enters the box with every answer that
// was wrong, unreadable, not in time, or right but slower than FLUESSIG_MS; it then sits in
// compartment 0. A right answer within FLUESSIG_MS on a calendar day (of the stamps) later than
// the last such day since it entered (or on the day it entered, after the miss) moves it one
// compartment on; in compartment FAECHER it leaves the box. A miss sends it back to 0.
// Lines are taken in the order of their stamps, lines of one stamp in file order; lines whose
// stamp does not read are left out.
//
// Due: a task in compartment k is due 2^k days (1, 2, 4) after its last answer. The most overdue
// (Jetzt - Faellig largest) come first, ties by the oldest last miss, then by the task's text.

struct TUebungsaufgabe {
    std::string Operator;
    std::string Zahl1;
    std::string Zahl2;
    int Fach = 0;                   // 0 to FAECHER - 1
    std::int64_t LetzteAntwort = 0; // local wall-clock seconds, as LiesZeitpunkt gives them
    std::int64_t LetzterFehler = 0;
    std::int64_t Faellig = 0;
    std::int64_t Ueberfaellig = 0; // Jetzt - Faellig, in seconds; negative when not due yet

    bool operator==(const TUebungsaufgabe&) const = default;
};

// Whether a task of Operator belongs to the kind of arithmetic Art as the setup window names
// it: "Addition", "Subtraktion", "Multiplikation", "Division", "Strichrechnung" (+ and -),
// "Punktrechnung" (* and :); "Grundrechenarten", "Alle" and any other text take every operator.
bool GehoertZurArt(std::string_view Operator, std::string_view Art);

// The box of Name at Jetzt (local wall-clock seconds), filtered by Art, most overdue first.
// Formate: how the stamps read (the regional settings of the ranking file).
std::vector<TUebungsaufgabe> ErmittleFehlerbox(const std::vector<TAufgabenZeile>& Zeilen,
                                               std::string_view Name, std::int64_t Jetzt,
                                               std::string_view Art, const TDatumsformate& Formate);

// The same, read straight from a record's content: only Name's lines are copied.
std::vector<TUebungsaufgabe> ErmittleFehlerbox(std::string_view Inhalt, std::string_view Name,
                                               std::int64_t Jetzt, std::string_view Art,
                                               const TDatumsformate& Formate);

// A local time as the wall-clock seconds LiesZeitpunkt gives, for Jetzt.
std::int64_t WandleInSekunden(const std::tm& Zeit);

} // namespace fribo
