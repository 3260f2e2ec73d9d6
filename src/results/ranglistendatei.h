#pragma once
// The ranking file as a file of the class folder: how the storage layer reads and replaces it.

#include "ablage/datei.h"

#include <atomic>
#include <string>

namespace fribo {

// The ranking file's kind for the storage layer: named "Die Rangliste", lines end in a
// carriage return, and what a killed save leaves beside it is recognised.
const TDateiart& Ranglistenart();

// The whole ranking file, or its head up to the BisZeilen-th line (as LiesDatei).
std::string LiesRanglistendatei(const std::string& Dateipfad, bool& Vorhanden, int BisZeilen = 0);

// Replaces the ranking file under its lock (as ErsetzeDateiGesperrt).
void ErsetzeRanglisteGesperrt(const std::string& Dateipfad, const TNeuerInhalt& NeuerInhalt,
                              const std::atomic<bool>* Abbruch = nullptr);

// True when Kandidat is Aktuell with exactly one more line put in between two of its lines:
// what a save that was cut off after its new file got a name, and before that file replaced
// the old one, leaves behind. A copy the user made of the list holds the same lines or fewer.
bool IstAbgebrochenesSpeichern(std::string_view Kandidat, std::string_view Aktuell);

} // namespace fribo
