// The lock file's system calls on Windows. Every file is opened with full sharing, so that
// other computers and processes can read, rename and remove a lock file while its holder has
// it open, as on POSIX systems.
#include "ablage/system.h"
#include "support/windowstext_win.h"

#include <atomic>
#include <random>

#include <windows.h>

namespace fribo::ablagesystem {

namespace {

constexpr DWORD VOLLE_TEILUNG = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE AlsHandle(TDatei Datei) {
    return reinterpret_cast<HANDLE>(Datei);
}

std::string Text64(std::uint64_t Wert) {
    return std::to_string(Wert);
}

std::uint64_t Zahl64(DWORD Hoch, DWORD Tief) {
    return (static_cast<std::uint64_t>(Hoch) << 32) | Tief;
}

std::uint64_t Zahl64(const FILETIME& Zeit) {
    return Zahl64(Zeit.dwHighDateTime, Zeit.dwLowDateTime);
}

// The machine's installation ID from the registry; empty when there is none.
std::string MaschinenKennung() {
    wchar_t Wert[64] = {};
    DWORD Groesse = sizeof Wert;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, Wert,
                     &Groesse) != ERROR_SUCCESS)
        return {};
    return Schmal(Wert);
}

// The time the system started as the kernel keeps it (NtQuerySystemInformation,
// SystemTimeOfDayInformation); 0 when it cannot be asked.
std::uint64_t Startzeitpunkt() {
    struct TTageszeit {
        LARGE_INTEGER BootTime;
        LARGE_INTEGER CurrentTime;
        LARGE_INTEGER TimeZoneBias;
        ULONG TimeZoneId;
        ULONG Reserved;
        ULONGLONG BootTimeBias;
        ULONGLONG SleepTimeBias;
    };
    using TAbfrage = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
    const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!Ntdll)
        return 0;
    const auto Abfrage = reinterpret_cast<TAbfrage>(
        reinterpret_cast<void*>(GetProcAddress(Ntdll, "NtQuerySystemInformation")));
    TTageszeit Zeit{};
    constexpr int SYSTEM_TIME_OF_DAY_INFORMATION = 3;
    if (!Abfrage || Abfrage(SYSTEM_TIME_OF_DAY_INFORMATION, &Zeit, sizeof Zeit, nullptr) < 0)
        return 0;
    return static_cast<std::uint64_t>(Zeit.BootTime.QuadPart);
}

} // namespace

// Opened as every file of the class folder is (datei_system.h): another user's reparse point
// or a device is no lock file that can be read.
bool LiesKlein(const std::string& Pfad, std::string& Inhalt, std::string* Stand) {
    ablagesystem::TDatei Offen{};
    std::uint64_t Groesse = 0;
    std::string Grund;
    if (ablagesystem::OeffneZumLesen(Pfad, Offen, Groesse, Grund) != ablagesystem::TArt::Datei)
        return false;
    const HANDLE Datei = reinterpret_cast<HANDLE>(Offen);
    Inhalt.clear();
    char Puffer[4096];
    bool Gut = true;
    for (;;) {
        DWORD Gelesen = 0;
        if (!ReadFile(Datei, Puffer, sizeof Puffer, &Gelesen, nullptr)) {
            Gut = false;
            break;
        }
        if (Gelesen == 0)
            break;
        Inhalt.append(Puffer, Gelesen);
        if (Inhalt.size() > 65536)
            break; // no lock file of ours is that long
    }
    BY_HANDLE_FILE_INFORMATION Info{};
    if (Gut && Stand) {
        Gut = GetFileInformationByHandle(Datei, &Info) != 0;
        if (Gut)
            *Stand = Text64(Zahl64(Info.nFileSizeHigh, Info.nFileSizeLow)) + ':' +
                     Text64(Zahl64(Info.ftLastWriteTime));
    }
    CloseHandle(Datei);
    return Gut;
}

TDatei LegeAn(const std::string& Pfad, bool& Vorhanden, std::string& Grund) {
    const HANDLE Datei =
        CreateFileW(Breit(Pfad).c_str(), GENERIC_READ | GENERIC_WRITE, VOLLE_TEILUNG, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Datei == INVALID_HANDLE_VALUE) {
        const DWORD Code = GetLastError();
        Vorhanden = Code == ERROR_FILE_EXISTS || Code == ERROR_ALREADY_EXISTS;
        Grund = WindowsFehlertext(Code);
        return KEINE;
    }
    Vorhanden = false;
    return reinterpret_cast<TDatei>(Datei);
}

TDatei OeffneZumSchreiben(const std::string& Pfad) {
    const HANDLE Datei = CreateFileW(Breit(Pfad).c_str(), GENERIC_WRITE, VOLLE_TEILUNG, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return Datei == INVALID_HANDLE_VALUE ? KEINE : reinterpret_cast<TDatei>(Datei);
}

bool SchreibeAmAnfang(TDatei Datei, std::string_view Text, std::string& Grund) {
    std::size_t Geschrieben = 0;
    while (Geschrieben < Text.size()) {
        OVERLAPPED Stelle{};
        Stelle.Offset = static_cast<DWORD>(Geschrieben);
        DWORD n = 0;
        if (!WriteFile(AlsHandle(Datei), Text.data() + Geschrieben,
                       static_cast<DWORD>(Text.size() - Geschrieben), &n, &Stelle)) {
            Grund = WindowsFehlertext(GetLastError());
            return false;
        }
        Geschrieben += n;
    }
    if (!FlushFileBuffers(AlsHandle(Datei))) {
        Grund = WindowsFehlertext(GetLastError());
        return false;
    }
    return true;
}

TVerknuepfung Verknuepfe(const std::string& Alt, const std::string& Neu) {
    if (CreateHardLinkW(Breit(Neu).c_str(), Breit(Alt).c_str(), nullptr))
        return TVerknuepfung::Verknuepft;
    const DWORD Code = GetLastError();
    return Code == ERROR_ALREADY_EXISTS || Code == ERROR_FILE_EXISTS || Code == ERROR_FILE_NOT_FOUND
               ? TVerknuepfung::Vorhanden
               : TVerknuepfung::Unmoeglich;
}

bool BenenneUm(const std::string& Alt, const std::string& Neu) {
    return MoveFileExW(Breit(Alt).c_str(), Breit(Neu).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

namespace {

TEntfernen AlsEntfernen(DWORD Code) {
    switch (Code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return TEntfernen::Fehlt;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED: // also a file whose removal is pending
        return TEntfernen::Besetzt;
    default:
        return TEntfernen::Fehler;
    }
}

} // namespace

// A file that another process holds open stays under its name until the last handle closes,
// and blocks a new file of that name meanwhile; so it is renamed to a name of its own first.
TEntfernen Loesche(const std::string& Pfad) {
    static std::atomic<unsigned> Zaehler{0};
    const std::string Beiseite = Pfad + ".weg." + std::to_string(GetCurrentProcessId()) + '.' +
                                 std::to_string(Zaehler++) + '.' +
                                 std::to_string(std::random_device{}());
    const std::wstring Ziel = Breit(Beiseite);
    if (MoveFileExW(Breit(Pfad).c_str(), Ziel.c_str(), MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(Ziel.c_str());
        return TEntfernen::Entfernt;
    }
    if (DeleteFileW(Breit(Pfad).c_str()))
        return TEntfernen::Entfernt;
    return AlsEntfernen(GetLastError());
}

bool Existiert(const std::string& Pfad) {
    return GetFileAttributesW(Breit(Pfad).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The machine's installation ID and the time it started: a clone of one disk image has the
// same ID but not the same start time.
std::string BootKennung() {
    static const std::string Kennung = [] {
        const std::string Maschine = MaschinenKennung();
        const std::uint64_t Start = Startzeitpunkt();
        if (Maschine.empty() || Start == 0)
            return std::string();
        return Maschine + '-' + Text64(Start);
    }();
    return Kennung;
}

long ProzessNummer() {
    return static_cast<long>(GetCurrentProcessId());
}

std::string Startzeit(long Prozess) {
    const HANDLE Handle =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(Prozess));
    if (!Handle)
        return {};
    FILETIME Erzeugt{}, Beendet{}, Kern{}, Benutzer{};
    DWORD Status = 0;
    std::string Ergebnis;
    // A process that has ended can be opened as long as someone holds a handle to it.
    if (GetExitCodeProcess(Handle, &Status) && Status == STILL_ACTIVE &&
        GetProcessTimes(Handle, &Erzeugt, &Beendet, &Kern, &Benutzer))
        Ergebnis = Text64(Zahl64(Erzeugt));
    CloseHandle(Handle);
    return Ergebnis;
}

std::string Rechnername() {
    wchar_t Name[256] = {};
    DWORD Laenge = static_cast<DWORD>(std::size(Name));
    if (!GetComputerNameExW(ComputerNameDnsHostname, Name, &Laenge))
        return {};
    return Schmal(std::wstring_view(Name, Laenge));
}

} // namespace fribo::ablagesystem
