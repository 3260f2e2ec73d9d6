#pragma once
// Where the task record of a class lives: the folder "aufgaben" beside the ranking file, with
// one file per computer and day, "<Rechner>-<JJJJ-MM-TT>.csv". Each file is written only by the
// computer it is named after, so thirty computers that finish a competition in the same second
// never wait for one another's lock; a day's file stays small, so adding an exercise rewrites
// little. Reading the record joins every such file (aufgabenprotokoll.h reads the result).
//
// The folder is writable by every pupil: what stands in it is read through the storage layer
// (regular files only, no other user's links, a size cap), and a file that cannot be read is
// named in a message while the others are read all the same.

#include "ablage/datei.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

inline constexpr const char* AUFGABENORDNER = "aufgaben";
inline constexpr const char* AUFGABENDATEI_ENDUNG = ".csv";

// How the storage layer treats a file of the record.
const TDateiart& Aufgabenart();

// The record's folder of the ranking file Ranglistenpfad: "aufgaben" in the same folder. An
// archive of a closed school year ("sieger-2025-26.txt", "sieger-2025-26-2.txt") has the
// record that the close moved beside it ("aufgaben-2025-26", "aufgaben-2025-26-2").
std::string AufgabenordnerVon(const std::string& Ranglistenpfad);

// The part of a file name that stands for the computer Rechner: letters, digits, "_" and "-"
// kept, everything else (dots, blanks, slashes, non-ASCII) as "_"; "Rechner" when nothing is
// left. At most 63 characters.
std::string RechnerImDateinamen(std::string_view Rechner);

// The file this computer (Rechner, as NameDiesesRechners gives it) writes the tasks of day
// Datum ("JJJJ-MM-TT") into, for the ranking file Ranglistenpfad.
std::string AufgabendateiFuer(const std::string& Ranglistenpfad, std::string_view Rechner,
                              std::string_view Datum);

// Whether Name is that of a file of the record (ends in AUFGABENDATEI_ENDUNG, does not begin
// with a dot, is no temporary file).
bool IstAufgabendateiname(std::string_view Name);

// The paths of the record's files, sorted by name; empty when there is no folder.
std::vector<std::string> AufgabendateienVon(const std::string& Ranglistenpfad);

struct TKlassenprotokoll {
    std::string Inhalt;                 // every readable file's content, one after the other
    std::size_t Dateien = 0;            // files read
    std::vector<std::string> Meldungen; // one German message per file that could not be read
};

// The whole record of the ranking file Ranglistenpfad. Never throws but std::bad_alloc; a
// missing folder gives an empty record. Files beyond GROESSTE_DATEI in sum are left out with
// a message.
TKlassenprotokoll LiesKlassenprotokoll(const std::string& Ranglistenpfad);

} // namespace fribo
