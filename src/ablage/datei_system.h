#pragma once
// The system calls of the ranking file's reading (ranglistendatei.cpp), one unit for each
// system: ranglistendatei_unix.cpp and ranglistendatei_win.cpp. Those units also hold the
// atomic save SchreibeDateiSicher and DateisystemVon. Paths are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fribo::dateisystem {

// An open file: a descriptor or a handle.
using TDatei = std::intptr_t;

enum class TOeffnen { Offen, Fehlt, Fehler };
// Opens Pfad for reading, so that a save may still replace it. Fehlt: there is no such file
// (or folder on the way), or a directory stands there. Groesse: the size, 0 when unknown.
TOeffnen OeffneZumLesen(const std::string& Pfad, TDatei& Datei, std::size_t& Groesse,
                        std::string& Grund);
// Reads up to Anzahl bytes; the number read, 0 at the end, -1 on failure (Grund set).
std::int64_t Lies(TDatei Datei, char* Ziel, std::size_t Anzahl, std::string& Grund);
void Schliesse(TDatei Datei);

} // namespace fribo::dateisystem
