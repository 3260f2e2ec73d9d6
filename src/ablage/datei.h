#pragma once
// A file of the class folder on disk: reading it, and replacing it under a lock. The layer
// knows files, not formats: what a file holds, and what a save or a change makes of it, comes
// from the layer above as a TDateiart and a function from the content to the new content.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

class TSperrbeobachtung;

// The largest file of the class folder that is read: 1 GiB, about twenty million results. A
// larger one is refused before anything is allocated.
inline constexpr std::uint64_t GROESSTE_DATEI = std::uint64_t{1} << 30;

// Makes a write beyond a file-size limit (ulimit -f) fail with EFBIG, which reads as a full
// disk, instead of ending the program by SIGXFSZ in the middle of a save with its lock left.
// Called first thing in main; nothing to do on Windows.
void IgnoriereDateigroessenSignal();

// What the layer needs to know of a kind of file.
struct TDateiart {
    // How messages name the file, with its article: "Die Rangliste".
    std::string Bezeichnung;
    // The byte that ends a line, for reading only the head of the file.
    char Zeilenende = '\n';
    // Whether Kandidat, a temporary file found beside the file, is what a save killed in the
    // middle left behind, given the current content Aktuell; only such files are removed.
    std::function<bool(std::string_view Kandidat, std::string_view Aktuell)> IstRest;
};

// The whole file, or with BisZeilen above 0 only its head up to the BisZeilen-th line end and
// one byte more. Vorhanden is false (and the text empty) when there is no file or a directory
// stands in its place. Throws TDateiFehler naming the file.
std::string LiesDatei(const std::string& Dateipfad, const TDateiart& Art, bool& Vorhanden,
                      int BisZeilen = 0);

// What tells one state of a file from another: a save renames a new file over the old one,
// which changes the file ID; a write in place changes the size or the modification time.
struct TDateikennung {
    bool Vorhanden = false;
    std::uint64_t Geraet = 0; // device, on Windows the volume's serial number
    std::uint64_t Inode = 0;  // file ID on that device
    std::int64_t Groesse = -1;
    std::int64_t GeaendertNs = 0; // modification time, nanoseconds since 1970
    bool operator==(const TDateikennung&) const = default;
};

// The identity of the file Pfad, read without opening the file, so also of a file nobody may
// read. A symbolic link (on Windows a reparse point) is followed only when its owner is the
// user running the program, as for reading; another user's link gives the link's own identity.
// False, with Kennung.Vorhanden false, when there is nothing at Pfad (or an own link's target
// is missing). Nothing thrown; may block as long as the file system does.
bool LiesKennung(const std::string& Pfad, TDateikennung& Kennung);

// The drive that holds Pfad (a file or a folder), from one reading of the system.
struct TLaufwerk {
    bool Erreichbar = false; // false: Pfad could not be reached; the rest says nothing
    // A disk of this computer, where change notification sees every write. Network drives and
    // drives of unknown kind are not.
    bool Lokal = false;
    // The kind of drive and file system as a short text, compared only for equality.
    std::string Art;
};
TLaufwerk LaufwerkVon(const std::string& Pfad);

// The kind of drive of the folder that holds Dateipfad (LaufwerkVon(...).Art); empty when the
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
// reads the file again under it, removes what an interrupted save left beside it (Art.IstRest), and
// replaces the file with the pieces NeuerInhalt returns: through a temporary file beside it
// that is synced and renamed over the old one, then the directory is synced. On any failure
// the old file stays as it was. Throws TDateiFehler naming the file, and whatever
// NeuerInhalt throws.
// With Abbruch, the wait for the lock lasts up to a minute longer and ends when *Abbruch
// becomes true (TDateiFehler says the change was cancelled). Beobachtung: what this program
// has watched of others' locks (TSperrdatei); TSperrbeobachtung::Prozessweit() when none is
// given.
void ErsetzeDateiGesperrt(const std::string& Dateipfad, const TDateiart& Art,
                          const TNeuerInhalt& NeuerInhalt,
                          const std::atomic<bool>* Abbruch = nullptr,
                          TSperrbeobachtung* Beobachtung = nullptr);

// Gives the file Pfad the permission bits Rechte (within 0666) without ever following a
// symbolic link: a link planted at Pfad is refused and the file it leads to stays as it is.
// False with Grund when that fails; on Windows, where a new file takes the folder's access
// rights, nothing to do.
bool SetzeRechte(const std::string& Pfad, unsigned Rechte, std::string& Grund);

// The permission bits (within 0666) of the file Pfad; Sonst when they cannot be read.
unsigned RechteDerDatei(const std::string& Pfad, unsigned Sonst);

// Removes the name Pfad itself (a link, never what it leads to), trying again for a few
// seconds while another program has the file open. False when it stays.
bool EntferneName(const std::string& Pfad);

// Whether anything at all stands at Pfad, as lstat sees it: a file, a folder, a FIFO, a link
// that leads nowhere.
bool NameBelegt(const std::string& Pfad);

// This computer's name as the system gives it (may be empty).
std::string NameDiesesRechners();

// The names in the folder Ordner (not "." and ".."), as the system lists them; empty when
// there is no such folder or it cannot be read. A link is listed, never followed.
std::vector<std::string> NamenImOrdner(const std::string& Ordner);

} // namespace fribo
