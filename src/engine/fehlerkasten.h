#pragma once
// The pupil's box for "Fehler üben", read from the class's task record beside the ranking file.

#include "results/aufgabenprotokoll.h"
#include "support/regional.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

struct TFehlerkasten {
    std::vector<TUebungsaufgabe> Aufgaben; // most overdue first
    std::vector<std::string> Meldungen;    // one German message per record file not read
};

// A name as the record stores it: as the ranking line writes it.
std::string NameImProtokoll(std::string_view Name);

// The box of Name (as typed) for the kind of arithmetic Art at the local time Jetzt, from the
// record of the ranking file Ranglistenpfad. Files that cannot be read are named in Meldungen;
// the box is then made of the others. Reads the class folder: call beside the windows.
TFehlerkasten LiesFehlerkasten(const std::string& Ranglistenpfad, std::string_view Name,
                               std::string_view Art, const std::tm& Jetzt,
                               const TRegionaleEinstellungen& Regional);

} // namespace fribo
