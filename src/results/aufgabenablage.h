#pragma once
// An exercise's tasks on their way into the task record: the outbox's rules for a block of task
// lines, and the entry that keeps one. The block goes into this computer's file of the day
// (aufgabenordner.h), beside the ranking file, and is saved exactly once, as a result is.

#include "ablage/ausgang.h"
#include "results/aufgabenprotokoll.h"

#include <string>
#include <string_view>
#include <vector>

namespace fribo {

// The kind of a block of task lines in the outbox (TAusgangsregeln::Name).
inline constexpr const char* AUFGABENEINTRAG = "Aufgaben";

// The sentence a message about tasks kept in the outbox ends with.
inline constexpr const char* AUFGABEN_NOCH_NICHT_GESPEICHERT =
    "Die Aufgaben wurden noch nicht ins Aufgabenprotokoll geschrieben. Fribo trägt sie nach, "
    "sobald der Ordner der Rangliste wieder erreichbar ist.";

// The outbox's rules for blocks of task lines: a block is valid when every line reads and is
// written back byte for byte as FormatiereAufgaben writes it; it is in a file when the whole
// block stands there as lines; the merge appends it, and a new file begins with
// AUFGABEN_KOPFZEILE.
TAusgangsregeln Aufgabenregeln();

// The outbox entry of the tasks of Uebung (Zeitpunkt set), for the ranking file Ranglistenpfad:
// into the file of the computer Rechner for day Datum ("JJJJ-MM-TT"). Empty Zeile when there
// are no tasks.
TNeuerEintrag AufgabenEintrag(const TUebungsangaben& Uebung,
                              const std::vector<TAufgabenEintrag>& Aufgaben,
                              const std::string& Ranglistenpfad, std::string_view Rechner,
                              std::string_view Datum);

// Today's date ("JJJJ-MM-TT", local time), the day part of a record file's name.
std::string HeutigesDatum();

} // namespace fribo
