#pragma once
// The ranking file on disk: reading it, and replacing it under a lock. Every system call on
// the file lives here.

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

// The whole file, or with BisZeilen above 0 only its head up to the BisZeilen-th carriage
// return and one byte more. Vorhanden is false (and the text empty) when there is no file or
// a directory stands in its place. Throws TDateiFehler naming the file.
std::string LiesRanglistendatei(const std::string& Dateipfad, bool& Vorhanden, int BisZeilen = 0);

// The kind of file system of the folder that holds Dateipfad, as a short text; empty when the
// folder cannot be reached. A network drive that dropped leaves its mount folder on the local
// disk, whose kind differs.
std::string DateisystemVon(const std::string& Dateipfad);

// Whether Name is that of a temporary file that a save of the file Dateiname makes beside it:
// the file's name, a dot and six letters or digits.
bool IstTemporaereDatei(std::string_view Name, std::string_view Dateiname);

// Writes the pieces of Inhalt, in order, to a temporary file beside Dateipfad, syncs it and
// renames it over the old file, then syncs the directory. On any failure the temporary file is
// removed and the old file stays as it was. Throws TDateiFehler whose message begins with
// Bezeichnung ("Die Rangliste") and the file's name. VorDemErsetzen, when given, runs right
// before the rename and may throw to leave the old file in place.
void SchreibeDateiSicher(const std::string& Dateipfad, std::span<const std::string_view> Inhalt,
                         const std::string& Bezeichnung,
                         const std::function<void()>& VorDemErsetzen = {});

// Builds the new content from the current one (Vorhanden false: there is no file). Returns
// the pieces of the new content in file order; they must stay valid until the write is done.
// No pieces at all leave the file as it is.
using TNeuerInhalt =
    std::function<std::vector<std::string_view>(std::string_view Inhalt, bool Vorhanden)>;

// Takes the lock file "<Dateipfad>.lock" (TSperrdatei, waiting up to five seconds for another
// copy),
// reads the file again under it, removes what an interrupted save left beside it, and
// replaces the file with the pieces NeuerInhalt returns: through a temporary file beside it
// that is synced and renamed over the old one, then the directory is synced. On any failure
// the old file stays as it was. Throws TDateiFehler naming the file, and whatever
// NeuerInhalt throws.
// With Abbruch, the wait for the lock lasts up to a minute longer and ends when *Abbruch
// becomes true (TDateiFehler says the change was cancelled).
void ErsetzeDateiGesperrt(const std::string& Dateipfad, const TNeuerInhalt& NeuerInhalt,
                          const std::atomic<bool>* Abbruch = nullptr);

} // namespace fribo
