#pragma once
// The system calls of the class folder's files, one unit for each system: datei_unix.cpp and
// datei_win.cpp for reading, the atomic replace, a file's identity and the kind of drive;
// sperrdatei_unix.cpp and sperrdatei_win.cpp for what only the lock needs. Paths are UTF-8.
//
// Nothing in the class folder is trusted: a symbolic link (on Windows a reparse point) at the
// last name of a path is followed only when its owner is the user running the program (Linux's
// protected_symlinks rule for shared folders); only regular files are opened, and a FIFO or
// device is never opened at all.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fribo::ablagesystem {

// An open file: a descriptor or a handle; KEINE when none.
using TDatei = std::intptr_t;
inline constexpr TDatei KEINE = -1;

// What stands at a path.
enum class TArt {
    Fehlt,              // nothing (nor a folder on the way), or an own link whose target is missing
    Datei,              // a regular file
    Verzeichnis,        // a directory
    FremdeVerknuepfung, // a link of another user, not followed
    KeineDatei,         // a FIFO, a device or a socket (Grund names which)
    ZuGross,            // (reading) a file larger than GROESSTE_DATEI
    Schreibgeschuetzt,  // (replacing) a regular file the user may not write
    Fehler              // the system refused (Grund says why)
};

// Opens Pfad for reading, so that a save may still replace it, under the rules above and
// without blocking. Only TArt::Datei leaves Datei open; Groesse then is the size from the file
// server, 0 when unknown.
TArt OeffneZumLesen(const std::string& Pfad, TDatei& Datei, std::uint64_t& Groesse,
                    std::string& Grund);
// Reads up to Anzahl bytes; the number read, 0 at the end, -1 on failure (Grund set).
std::int64_t Lies(TDatei Datei, char* Ziel, std::size_t Anzahl, std::string& Grund);
void Schliesse(TDatei Datei);

// What a replace of Pfad would replace, following the user's own links: Echt gets the path to
// write (Pfad, or where an own link leads), Rechte the permission bits of the file there when
// it is a regular file (0 where the system has none, on Windows). A file that its permissions
// or a flag protect from writing is Schreibgeschuetzt: a rename could replace it, but whoever
// protected it meant it to stay.
TArt PruefeZiel(const std::string& Pfad, std::string& Echt, std::uint32_t& Rechte,
                std::string& Grund);

// Makes the file Pfad, which must not exist yet, and opens it for writing. With Rechte above
// 0 it gets those permission bits (never wider than asked, whatever the umask; ignored on
// Windows), else what the umask gives. KEINE when it cannot be made: Vorhanden tells whether
// a file of that name was there, Grund says why otherwise.
TDatei LegeNeuAn(const std::string& Pfad, std::uint32_t Rechte, bool& Vorhanden,
                 std::string& Grund);
// A new file without a name in the folder that holds Pfad, open for writing, with Rechte as
// LegeNeuAn gives them; it vanishes when the process dies before it gets a name. KEINE where
// the system or the file system has none (network mounts, Windows).
TDatei LegeUnbenanntAn(const std::string& Pfad, std::uint32_t Rechte);
// Gives the unnamed file Datei the name Neu, which must not exist yet. False when it cannot:
// Vorhanden tells whether a file of that name was there, Grund says why otherwise.
bool Benenne(TDatei Datei, const std::string& Neu, bool& Vorhanden, std::string& Grund);

// Writes all pieces of Text in order at the current end, in as few system calls as the system
// allows (a save killed in the middle rarely leaves half a file). False (Grund set) on
// failure; a file-size limit reads as a full disk.
bool Schreibe(TDatei Datei, std::span<const std::string_view> Text, std::string& Grund);
// Brings the file's content to the disk; a full disk may only show here. False (Grund set).
bool Synchronisiere(TDatei Datei, std::string& Grund);
// Closes a file written to; some network file systems report a failed write only here.
bool SchliesseGeschrieben(TDatei Datei, std::string& Grund);

enum class TSchritt { Erledigt, Besetzt, Fehler };
// Renames Neu over Ziel in one step (Ziel may exist), durable where the system says so.
// Besetzt: refused for now because another program has a file open (EBUSY, a sharing
// violation); worth trying again.
TSchritt Ersetze(const std::string& Neu, const std::string& Ziel, std::string& Grund);
// Removes the file Pfad; Erledigt also when it is gone already.
TSchritt Entferne(const std::string& Pfad);
// Makes the renames in the folder that holds Pfad durable. A file system that cannot sync a
// folder is accepted as it is. False (Grund set) on failure.
bool SynchronisiereOrdner(const std::string& Pfad, std::string& Grund);

// Gives the file Pfad the permission bits Rechte (within 0666) without ever following a
// symbolic link: a link at Pfad is refused. False with Grund when that fails. On Windows, where
// a new file takes the folder's access rights, it does nothing and succeeds.
bool SetzeRechte(const std::string& Pfad, unsigned Rechte, std::string& Grund);

// What only the lock file needs.

// A small file read whole. Stand, when given, gets its size and modification time as a text
// that is compared only for equality. False when the file cannot be read.
bool LiesKlein(const std::string& Pfad, std::string& Inhalt, std::string* Stand = nullptr);

// Makes Pfad, which must not exist yet, and opens it for writing; others may read, rename and
// remove it while it is open. Readable for everyone who may write the folder, whatever the
// umask. KEINE when it cannot be made: Vorhanden tells whether a file of that name was there,
// Grund says why otherwise.
TDatei LegeAn(const std::string& Pfad, bool& Vorhanden, std::string& Grund);

// Opens the existing file Pfad for writing; KEINE when it cannot.
TDatei OeffneZumSchreiben(const std::string& Pfad);

// Writes Text at the start of the file and brings it to the disk. False (Grund set) on failure.
bool SchreibeAmAnfang(TDatei Datei, std::string_view Text, std::string& Grund);

enum class TVerknuepfung { Verknuepft, Vorhanden, Unmoeglich };
// A second name Neu for the file Alt (a hard link). Vorhanden: Neu exists already (or Alt
// vanished); Unmoeglich: the file system has no hard links or refused for another reason
// (some servers refuse a link onto an existing name so, with EPERM).
TVerknuepfung Verknuepfe(const std::string& Alt, const std::string& Neu);

// Renames Alt to Neu, replacing a file Neu. False when it fails.
bool BenenneUm(const std::string& Alt, const std::string& Neu);
enum class TEntfernen { Entfernt, Fehlt, Besetzt, Fehler };
// Removes the name Pfad. Besetzt: refused because another process has the file open (EBUSY,
// a sharing violation, as on Windows and SMB drives); worth trying again. Fehlt: no such name.
// The file must be closed by this process first.
TEntfernen Loesche(const std::string& Pfad);
bool Existiert(const std::string& Pfad);

// What tells this boot of this computer apart from others; empty when unknown.
std::string BootKennung();
long ProzessNummer();
// The start time of a running process, as a text compared only for equality; empty when no
// such process runs.
std::string Startzeit(long Prozess);
std::string Rechnername();

} // namespace fribo::ablagesystem
