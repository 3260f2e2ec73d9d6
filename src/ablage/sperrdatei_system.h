#pragma once
// The system calls of the lock file (sperrdatei.cpp), one unit for each system:
// sperrdatei_unix.cpp and sperrdatei_win.cpp. Paths are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace fribo::sperrsystem {

// An open file: a descriptor or a handle; KEINE when none.
using TDatei = std::intptr_t;
inline constexpr TDatei KEINE = -1;

// A small file read whole. Stand, when given, gets its size and modification time as a text
// that is compared only for equality. False when the file cannot be read.
bool LiesKlein(const std::string& Pfad, std::string& Inhalt, std::string* Stand = nullptr);

// The identity of the file Pfad, from its directory entry without opening it (a lock that
// cannot be read has one too): size, modification time and file ID, as a text compared only
// for equality. A symbolic link is not followed. False when there is no such file.
bool LiesIdentitaet(const std::string& Pfad, std::string& Identitaet);

// Makes Pfad, which must not exist yet, and opens it for writing; others may read, rename and
// remove it while it is open. Readable for everyone who may write the folder, whatever the
// umask. KEINE when it cannot be made: Vorhanden tells whether a file of that name was there,
// Grund says why otherwise.
TDatei LegeAn(const std::string& Pfad, bool& Vorhanden, std::string& Grund);

// Opens the existing file Pfad for writing; KEINE when it cannot.
TDatei OeffneZumSchreiben(const std::string& Pfad);

// Writes Text at the start of the file and brings it to the disk. False (Grund set) on failure.
bool SchreibeAmAnfang(TDatei Datei, std::string_view Text, std::string& Grund);

void Schliesse(TDatei Datei);

enum class TVerknuepfung { Verknuepft, Vorhanden, Unmoeglich };
// A second name Neu for the file Alt (a hard link). Vorhanden: Neu exists already (or Alt
// vanished); Unmoeglich: the file system has no hard links or refused for another reason
// (some servers refuse a link onto an existing name so, with EPERM).
TVerknuepfung Verknuepfe(const std::string& Alt, const std::string& Neu);

// A file without a name in the folder Ordner, open for writing, that vanishes when the
// process dies before it gets a name; KEINE where the file system has none (network mounts).
// Readable for everyone, as LegeAn's.
TDatei LegeUnbenanntAn(const std::string& Ordner);
// Gives the unnamed file Datei the name Neu, which must not exist yet.
TVerknuepfung BenenneUnbenannte(TDatei Datei, const std::string& Neu);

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

} // namespace fribo::sperrsystem
