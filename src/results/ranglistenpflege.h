#pragma once
// The teacher's housekeeping of a ranking file: deleting chosen results, renaming a pupil (or
// merging two names), taking a change back, and closing a school year.
//
// Every change is applied under the file's lock to the content at that moment, with the same
// atomic replace as a save, never to what a window showed (Abbruch: as ErsetzeDateiGesperrt):
// results that pupils saved in the meantime stay at their places. The file stays a valid ranking
// file. A damaged line in the file refuses the change and is named.

#include <atomic>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace fribo {

// The longest name Fribo's setup window takes, in characters.
inline constexpr int NAME_HOECHSTLAENGE = 25;

// What a change did.
struct TPflegeergebnis {
    std::vector<std::string> Entfernt; // lines (carriage return included) deleted or replaced
    std::vector<std::string> Neu;      // a rename's new lines, in the order of Entfernt
    std::vector<std::string> Fehlend;  // chosen lines that are no longer in the file
};

// Called under the lock with what a change is about to do, before the file is replaced: the
// place to keep the removed lines (SichereZeilen). What it throws stops the change.
using TVorDemErsetzen = std::function<void(const TPflegeergebnis&)>;

// Why Name cannot be a pupil's name (German); empty when it can.
std::string PruefeName(const std::string& Name);

// Deletes each of Zeilen (complete lines with their carriage return) once from the file.
// Throws TDateiFehler (file, lock, damaged line) with the file unchanged.
TPflegeergebnis LoescheZeilen(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                              const std::string& Dezimaltrenner,
                              const TVorDemErsetzen& VorDemErsetzen = {},
                              const std::atomic<bool>* Abbruch = nullptr);

// Deletes every line of the pupil Name. Throws TDateiFehler for a file without any result of
// Name, and as LoescheZeilen.
TPflegeergebnis LoescheSpieler(const std::string& Dateipfad, const std::string& Name,
                               const std::string& Dezimaltrenner,
                               const TVorDemErsetzen& VorDemErsetzen = {},
                               const std::atomic<bool>* Abbruch = nullptr);

// Every line of the name Alt gets the name Neu, in place: the order stays. Neu may be a name
// the file holds already (two names merged). Throws TDateiFehler for a name PruefeName
// rejects, for a file without any result of Alt, and as LoescheZeilen.
TPflegeergebnis BenenneUm(const std::string& Dateipfad, const std::string& Alt,
                          const std::string& Neu, const std::string& Dezimaltrenner,
                          const TVorDemErsetzen& VorDemErsetzen = {},
                          const std::atomic<bool>* Abbruch = nullptr);

// Puts Zeilen back at their ranked places, as a save would (takes a delete back).
TPflegeergebnis FuegeZeilenEin(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                               const std::string& Dezimaltrenner,
                               const std::atomic<bool>* Abbruch = nullptr);

// Each line of Von that is still in the file becomes the line of Zu at the same index, in
// place (takes a rename back). Lines of Von no longer there are Fehlend.
TPflegeergebnis ErsetzeZeilen(const std::string& Dateipfad, const std::vector<std::string>& Von,
                              const std::vector<std::string>& Zu, const std::string& Dezimaltrenner,
                              const TVorDemErsetzen& VorDemErsetzen = {},
                              const std::atomic<bool>* Abbruch = nullptr);

// The archive's name for the school year of Heute (from August on the year that begins):
// "sieger-2025-26.txt" beside "sieger.txt", with "-2", "-3" … when that name is taken.
std::string SchuljahrArchiv(const std::string& Dateipfad, const std::tm& Heute);

// Copies the file under its lock to SchuljahrArchiv and empties it. Returns the archive's
// path. Throws TDateiFehler with the file unchanged.
std::string SchliesseSchuljahr(const std::string& Dateipfad, const std::tm& Heute,
                               const std::atomic<bool>* Abbruch = nullptr);

// Appends the lines a change removed, with a line saying when, what and from which file, to
// "<Ordner>/entfernt-<JJJJ-MM-TT>.txt", so that nothing is lost for good. Returns that file.
// Throws TDateiFehler.
std::string SichereZeilen(const std::string& Ordner, const std::string& Dateipfad,
                          const std::string& Was, const std::vector<std::string>& Zeilen,
                          const std::tm& Jetzt);

} // namespace fribo
