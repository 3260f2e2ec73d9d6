#pragma once
// The teacher's housekeeping of a ranking file: deleting chosen results, renaming a pupil (or
// merging two names), taking a change back, and closing a school year.
//
// Every change is applied under the file's lock to the content at that moment, with the same
// atomic replace as a save, never to what a window showed (Abbruch: as ErsetzeDateiGesperrt):
// results that pupils saved in the meantime stay at their places. The file stays a valid ranking
// file. A delete takes damaged lines as they are (a chosen one goes, the others stay byte for
// byte); a rename refuses a file with a damaged line and names it. A file that is no ranking
// file at all (PruefeRanglisteninhalt) is refused by every change, the school-year close too.
//
// The task record beside the file (aufgabenordner.h) follows: deleting a pupil (every result of
// the name gone) removes their task lines, a rename renames them, in every file of the record,
// each under its own lock after the ranking file; the school-year close moves the record's
// folder along with the archive.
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

// A file of the task record as a change left it. Its undo puts Vorher back while the file
// still begins with Nachher: a computer that saved an exercise since has only appended.
struct TAufgabenaenderung {
    std::string Datei;
    std::string Vorher;  // the content before the change
    std::string Nachher; // the content the change wrote
};

// What a change did.
struct TPflegeergebnis {
    std::vector<std::string> Entfernt;    // lines (carriage return included) deleted or replaced
    std::vector<std::string> Neu;         // a rename's new lines, in the order of Entfernt
    std::vector<std::string> Fehlend;     // chosen lines that are no longer in the file
    std::vector<std::string> Beschaedigt; // damaged lines deleted, or left out by an undo
    std::string Sicherungsdatei;          // where the removed lines were kept; empty: nowhere
    TDateistand Stand;                    // the file as the change left it (when it wrote one)
    std::vector<TAufgabenaenderung> Aufgaben; // the record's files changed along
    std::size_t Aufgabenzeilen = 0;           // task lines removed or renamed in them
    std::vector<std::string> Aufgabenfehler;  // German, one per record file left as it was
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

// Deletes each of Zeilen (lines with or without their carriage return, damaged ones too) once
// from the file. A pupil left without any result loses their task lines too. Throws TDateiFehler
// (file, lock, no ranking file, backup) with the file unchanged and nothing added to the backup.
TPflegeergebnis LoescheZeilen(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                              const std::string& Dezimaltrenner, const TSicherung& Sicherung = {},
                              const std::atomic<bool>* Abbruch = nullptr);

// Deletes every line of the pupil Name (damaged ones whose first field is Name too) and their
// task lines. Throws TDateiFehler for a file without any result of Name, and as LoescheZeilen.
TPflegeergebnis LoescheSpieler(const std::string& Dateipfad, const std::string& Name,
                               const std::string& Dezimaltrenner, const TSicherung& Sicherung = {},
                               const std::atomic<bool>* Abbruch = nullptr);

// Every line of the name Alt gets the name Neu, in place: the order stays. Neu may be a name
// the file holds already (two names merged); the task lines of Alt get Neu too. Throws
// TDateiFehler for a name PruefeName rejects, for a file without any result of Alt, for a
// damaged line in the file, and as LoescheZeilen.
TPflegeergebnis BenenneUm(const std::string& Dateipfad, const std::string& Alt,
                          const std::string& Neu, const std::string& Dezimaltrenner,
                          const TSicherung& Sicherung = {},
                          const std::atomic<bool>* Abbruch = nullptr);

// Puts Zeilen back at their ranked places, as a save of each in turn would (takes a delete
// back), in one pass over the file. Stand: the delete's; a file that is not the one it left is
// refused with a TDateiFehler and stays as it is. A damaged line is not put back (it would
// stop every pupil's save again): it is listed in Beschaedigt.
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

// Takes the changes of the task record back (TPflegeergebnis::Aufgaben), each file under its
// lock. Returns one German message per file that was not put back (gone, or changed otherwise
// than by appending); the others are back.
std::vector<std::string> NimmAufgabenZurueck(const std::vector<TAufgabenaenderung>& Aenderungen,
                                             const std::atomic<bool>* Abbruch = nullptr);

// The archive's name for the school year of Heute (from August on the year that begins):
// "sieger-2025-26.txt" beside "sieger.txt", with "-2", "-3" … when that name or the name of its
// record's folder is taken by anything at all (a file, a link, even one that leads nowhere, a
// FIFO).
std::string SchuljahrArchiv(const std::string& Dateipfad, const std::tm& Heute);

// Where the school-year close puts the task record of Dateipfad when the file goes to the
// archive Archiv: "aufgaben-2025-26" for "sieger-2025-26.txt" beside "sieger.txt".
std::string ArchivierterAufgabenordner(const std::string& Dateipfad, const std::string& Archiv);

// Copies the file under its lock to SchuljahrArchiv, moves the record's folder to
// ArchivierterAufgabenordner and empties the file. Returns the archive's path. Throws
// TDateiFehler with the file and the record unchanged and no archive: also for a file that is no
// ranking file (PruefeRanglisteninhalt).
std::string SchliesseSchuljahr(const std::string& Dateipfad, const std::tm& Heute,
                               const std::string& Dezimaltrenner,
                               const std::atomic<bool>* Abbruch = nullptr);

// Takes the school-year close that made Archiv back: its content becomes the file again, its
// record's folder the record, and the archive goes. Only while the file holds no result and the
// record's folder is absent or empty (nothing was saved in the new year); otherwise, and for an
// archive that is gone or no ranking file, throws TDateiFehler with everything as it was.
void NimmSchuljahrZurueck(const std::string& Dateipfad, const std::string& Archiv,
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
