#pragma once
// The teacher's housekeeping of a ranking file: deleting chosen results, renaming a pupil (or
// merging two names), taking a change back, and closing a school year.
//
// Every change is applied under the file's lock to the content at that moment, with the same
// atomic replace as a save, never to what a window showed (Abbruch: as ErsetzeDateiGesperrt):
// results that pupils saved in the meantime stay at their places. The file stays a valid ranking
// file. A damaged line in the file refuses the change and is named; so does a file that is no
// ranking file at all (PruefeRanglisteninhalt), for the school-year close too.
//
// Files are named as given, never where a link leads: an archive lies in the folder of the name
// Dateipfad, and what a change writes besides the ranking file (an archive, a backup) is new or
// replaced through the storage layer with the ranking file's permission bits, never wider.

#include "ablage/datei.h"

#include <atomic>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

// The longest name Fribo's setup window takes, in characters.
inline constexpr int NAME_HOECHSTLAENGE = 25;

// How a change left the file, so that its undo can tell that file from another one at the same
// name (a new, empty file after another program closed the school year). Pupils' saves between
// change and undo replace the file too, but keep its lines: the file counts as the same while
// it is the one the change wrote (Kennung) or still holds half of the lines of Stichprobe.
struct TDateistand {
    bool Bekannt = false; // false: nothing to check
    TDateikennung Kennung;
    std::vector<std::string> Stichprobe; // up to 16 of the lines the change left, spread over them
};

// What a change did.
struct TPflegeergebnis {
    std::vector<std::string> Entfernt; // lines (carriage return included) deleted or replaced
    std::vector<std::string> Neu;      // a rename's new lines, in the order of Entfernt
    std::vector<std::string> Fehlend;  // chosen lines that are no longer in the file
    std::string Sicherungsdatei;       // where the removed lines were kept; empty: nowhere
    TDateistand Stand;                 // the file as the change left it (when it wrote one)
};

// Where a change keeps the lines it removes (SichereZeilen), under the lock and before the file
// is replaced; a backup that cannot be written stops the change, and a change that fails after
// it takes its lines out of the backup again. Ordner empty: nothing is kept.
struct TSicherung {
    std::string Ordner;
    std::string Was; // "gelöscht", "umbenannt"
    std::tm Zeit{};  // the date names the backup
};

// Throws TDateiFehler naming Dateipfad when Inhalt does not read as a ranking file: it holds a
// NUL byte, or more than half of its lines are damaged (a line that is not UTF-8 counts as
// damaged). Nachsatz ends the message ("Es wurde nichts geändert."). An empty file passes.
void PruefeRanglisteninhalt(std::string_view Inhalt, const std::string& Dateipfad,
                            const std::string& Dezimaltrenner, const std::string& Nachsatz);

// Why Name cannot be a pupil's name (German); empty when it can.
std::string PruefeName(const std::string& Name);

// Deletes each of Zeilen (complete lines with their carriage return) once from the file.
// Throws TDateiFehler (file, lock, damaged line, no ranking file, backup) with the file
// unchanged and nothing added to the backup.
TPflegeergebnis LoescheZeilen(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                              const std::string& Dezimaltrenner, const TSicherung& Sicherung = {},
                              const std::atomic<bool>* Abbruch = nullptr);

// Deletes every line of the pupil Name. Throws TDateiFehler for a file without any result of
// Name, and as LoescheZeilen.
TPflegeergebnis LoescheSpieler(const std::string& Dateipfad, const std::string& Name,
                               const std::string& Dezimaltrenner, const TSicherung& Sicherung = {},
                               const std::atomic<bool>* Abbruch = nullptr);

// Every line of the name Alt gets the name Neu, in place: the order stays. Neu may be a name
// the file holds already (two names merged). Throws TDateiFehler for a name PruefeName
// rejects, for a file without any result of Alt, and as LoescheZeilen.
TPflegeergebnis BenenneUm(const std::string& Dateipfad, const std::string& Alt,
                          const std::string& Neu, const std::string& Dezimaltrenner,
                          const TSicherung& Sicherung = {},
                          const std::atomic<bool>* Abbruch = nullptr);

// Puts Zeilen back at their ranked places, as a save of each in turn would (takes a delete
// back), in one pass over the file. Stand: the delete's; a file that is not the one it left is
// refused with a TDateiFehler and stays as it is.
TPflegeergebnis FuegeZeilenEin(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                               const std::string& Dezimaltrenner, const TDateistand& Stand = {},
                               const std::atomic<bool>* Abbruch = nullptr);

// Each line of Von that is still in the file becomes the line of Zu at the same index, in
// place (takes a rename back), in one pass. Lines of Von no longer there are Fehlend. Stand as
// for FuegeZeilenEin.
TPflegeergebnis ErsetzeZeilen(const std::string& Dateipfad, const std::vector<std::string>& Von,
                              const std::vector<std::string>& Zu, const std::string& Dezimaltrenner,
                              const TSicherung& Sicherung = {}, const TDateistand& Stand = {},
                              const std::atomic<bool>* Abbruch = nullptr);

// The archive's name for the school year of Heute (from August on the year that begins):
// "sieger-2025-26.txt" beside "sieger.txt", with "-2", "-3" … when that name is taken by
// anything at all (a file, a link, even one that leads nowhere, a FIFO).
std::string SchuljahrArchiv(const std::string& Dateipfad, const std::tm& Heute);

// Copies the file under its lock to SchuljahrArchiv and empties it. Returns the archive's
// path. Throws TDateiFehler with the file unchanged: also for a file that is no ranking file
// (PruefeRanglisteninhalt).
std::string SchliesseSchuljahr(const std::string& Dateipfad, const std::tm& Heute,
                               const std::string& Dezimaltrenner,
                               const std::atomic<bool>* Abbruch = nullptr);

// Appends the lines a change of Dateipfad removed, with a line saying when, what and from
// which file, to "<Ordner>/entfernt-<JJJJ-MM-TT>.txt", so that nothing is lost for good:
// the old backup is read and replaced as a whole, synced. Returns that file. Throws
// TDateiFehler naming it, with the backup as it was.
std::string SichereZeilen(const std::string& Ordner, const std::string& Dateipfad,
                          const std::string& Was, const std::vector<std::string>& Zeilen,
                          const std::tm& Jetzt);

} // namespace fribo
