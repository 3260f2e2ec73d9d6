// The class folder's system calls on Windows: the hardened open with full sharing (so a save
// can replace the file while it is read), the steps of the atomic replace (a new file written
// through to the disk, renamed over the old one with MoveFileExW and MOVEFILE_WRITE_THROUGH, or
// with ReplaceFileW where the rename is refused), a file's identity and the kind of drive.
// A reparse point counts as a link: followed only when its owner is the user running the
// program.
#include "ablage/datei.h"
#include "ablage/system.h"
#include "support/pfad.h"
#include "support/windowstext_win.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

namespace fribo {

namespace {

constexpr DWORD VOLLE_TEILUNG = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE AlsHandle(ablagesystem::TDatei Datei) {
    return reinterpret_cast<HANDLE>(Datei);
}

std::uint64_t Zahl64(DWORD Hoch, DWORD Tief) {
    return (static_cast<std::uint64_t>(Hoch) << 32) | Tief;
}

bool IstBesetzt(DWORD Code) {
    return Code == ERROR_SHARING_VIOLATION || Code == ERROR_ACCESS_DENIED ||
           Code == ERROR_LOCK_VIOLATION;
}

bool IstFehlend(DWORD Code) {
    return Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND ||
           Code == ERROR_INVALID_NAME || Code == ERROR_DIRECTORY;
}

// Another program (a virus scanner, an index, a reader without delete sharing) may hold the
// file for a moment: an open refused so is tried again for up to two seconds.
template <typename TSchritt> bool MitWiederholung(TSchritt Schritt) {
    for (int Versuch = 0;; ++Versuch) {
        if (Schritt())
            return true;
        const DWORD Code = GetLastError();
        if (Versuch >= 40 || !IstBesetzt(Code))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SetLastError(Code);
    }
}

// Whether the owner of the file or reparse point Name (not what it points to) is the user
// running the program, or the owner the user's token gives new files (the Administrators group
// for an elevated administrator). False when the owner cannot be read.
bool GehoertDemBenutzer(const std::wstring& Name) {
    const HANDLE Datei =
        CreateFileW(Name.c_str(), READ_CONTROL, VOLLE_TEILUNG, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (Datei == INVALID_HANDLE_VALUE)
        return false;
    PSID Eigner = nullptr;
    PSECURITY_DESCRIPTOR Beschreibung = nullptr;
    const bool Gelesen = GetSecurityInfo(Datei, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &Eigner,
                                         nullptr, nullptr, nullptr, &Beschreibung) == ERROR_SUCCESS;
    CloseHandle(Datei);
    bool Eigen = false;
    HANDLE Token = nullptr;
    if (Gelesen && Eigner && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Token)) {
        for (const TOKEN_INFORMATION_CLASS Klasse : {TokenUser, TokenOwner}) {
            DWORD Laenge = 0;
            GetTokenInformation(Token, Klasse, nullptr, 0, &Laenge);
            std::vector<unsigned char> Puffer(Laenge);
            if (Laenge == 0 || !GetTokenInformation(Token, Klasse, Puffer.data(), Laenge, &Laenge))
                continue;
            const PSID Benutzer = Klasse == TokenUser
                                      ? reinterpret_cast<TOKEN_USER*>(Puffer.data())->User.Sid
                                      : reinterpret_cast<TOKEN_OWNER*>(Puffer.data())->Owner;
            Eigen = Eigen || EqualSid(Benutzer, Eigner);
        }
        CloseHandle(Token);
    }
    if (Beschreibung)
        LocalFree(Beschreibung);
    return Eigen;
}

ablagesystem::TArt ArtVon(HANDLE Datei, std::string& Grund) {
    switch (GetFileType(Datei)) {
    case FILE_TYPE_DISK:
        return ablagesystem::TArt::Datei;
    case FILE_TYPE_PIPE:
        Grund = "eine benannte Pipe";
        return ablagesystem::TArt::KeineDatei;
    default:
        Grund = "ein Gerät";
        return ablagesystem::TArt::KeineDatei;
    }
}

} // namespace

namespace ablagesystem {

TArt OeffneZumLesen(const std::string& Pfad, TDatei& Datei, std::uint64_t& Groesse,
                    std::string& Grund) {
    const std::wstring Name = Breit(Pfad);
    const DWORD Attribute = GetFileAttributesW(Name.c_str());
    if (Attribute != INVALID_FILE_ATTRIBUTES && (Attribute & FILE_ATTRIBUTE_DIRECTORY))
        return TArt::Verzeichnis;
    HANDLE Handle = INVALID_HANDLE_VALUE;
    const auto Oeffne = [&](DWORD Zusatz) {
        return MitWiederholung([&] {
            Handle =
                CreateFileW(Name.c_str(), GENERIC_READ, VOLLE_TEILUNG, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | Zusatz, nullptr);
            return Handle != INVALID_HANDLE_VALUE;
        });
    };
    const auto Scheitert = [&] {
        const DWORD Code = GetLastError();
        if (IstFehlend(Code))
            return TArt::Fehlt;
        Grund = WindowsFehlertext(Code);
        return TArt::Fehler;
    };
    // The name itself first, a reparse point not followed.
    if (!Oeffne(FILE_FLAG_OPEN_REPARSE_POINT))
        return Scheitert();
    BY_HANDLE_FILE_INFORMATION Info{};
    if (GetFileInformationByHandle(Handle, &Info) &&
        (Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(Handle);
        if (!GehoertDemBenutzer(Name))
            return TArt::FremdeVerknuepfung;
        if (!Oeffne(0))
            return Scheitert();
    }
    const TArt Art = ArtVon(Handle, Grund);
    LARGE_INTEGER Laenge{};
    const bool MitLaenge = Art == TArt::Datei && GetFileSizeEx(Handle, &Laenge);
    if (Art != TArt::Datei ||
        (MitLaenge && static_cast<std::uint64_t>(Laenge.QuadPart) > GROESSTE_DATEI)) {
        CloseHandle(Handle);
        return Art != TArt::Datei ? Art : TArt::ZuGross;
    }
    Groesse = MitLaenge && Laenge.QuadPart > 0 ? static_cast<std::uint64_t>(Laenge.QuadPart) : 0;
    Datei = reinterpret_cast<TDatei>(Handle);
    return TArt::Datei;
}

std::int64_t Lies(TDatei Datei, char* Ziel, std::size_t Anzahl, std::string& Grund) {
    DWORD Gelesen = 0;
    const DWORD Stueck = Anzahl > (1u << 30) ? (1u << 30) : static_cast<DWORD>(Anzahl);
    if (!ReadFile(AlsHandle(Datei), Ziel, Stueck, &Gelesen, nullptr)) {
        Grund = WindowsFehlertext(GetLastError());
        return -1;
    }
    return Gelesen;
}

void Schliesse(TDatei Datei) {
    CloseHandle(AlsHandle(Datei));
}

TArt PruefeZiel(const std::string& Pfad, std::string& Echt, std::uint32_t& Rechte,
                std::string& Grund) {
    Echt = Pfad;
    Rechte = 0; // Windows: the folder's rights are inherited; ReplaceFileW keeps the old ones
    const std::wstring Name = Breit(Pfad);
    const auto Oeffne = [&](DWORD Zusatz) {
        return CreateFileW(Name.c_str(), 0, VOLLE_TEILUNG, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | Zusatz, nullptr);
    };
    HANDLE Handle = Oeffne(FILE_FLAG_OPEN_REPARSE_POINT);
    if (Handle == INVALID_HANDLE_VALUE) {
        const DWORD Code = GetLastError();
        if (IstFehlend(Code))
            return TArt::Fehlt;
        Grund = WindowsFehlertext(Code);
        return TArt::Fehler;
    }
    // A device or a pipe first: they have no file information to ask for.
    if (const TArt Art = ArtVon(Handle, Grund); Art != TArt::Datei) {
        CloseHandle(Handle);
        return Art;
    }
    BY_HANDLE_FILE_INFORMATION Info{};
    if (!GetFileInformationByHandle(Handle, &Info)) {
        Grund = WindowsFehlertext(GetLastError());
        CloseHandle(Handle);
        return TArt::Fehler;
    }
    if (Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        CloseHandle(Handle);
        if (!GehoertDemBenutzer(Name))
            return TArt::FremdeVerknuepfung;
        // An own link: written where it leads. A link to nothing is replaced itself.
        Handle = Oeffne(0);
        if (Handle == INVALID_HANDLE_VALUE)
            return TArt::Fehlt;
        if (const TArt Art = ArtVon(Handle, Grund); Art != TArt::Datei) {
            CloseHandle(Handle);
            return Art;
        }
        std::error_code Fehler;
        const std::filesystem::path Ziel = std::filesystem::canonical(PfadAusUtf8(Pfad), Fehler);
        if (!Fehler)
            Echt = Utf8AusPfad(Ziel);
        if (!GetFileInformationByHandle(Handle, &Info)) {
            Grund = WindowsFehlertext(GetLastError());
            CloseHandle(Handle);
            return TArt::Fehler;
        }
    }
    TArt Art = (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TArt::Verzeichnis
                                                                  : ArtVon(Handle, Grund);
    if (Art == TArt::Datei && (Info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        Art = TArt::Schreibgeschuetzt;
    CloseHandle(Handle);
    return Art;
}

TDatei LegeNeuAn(const std::string& Pfad, std::uint32_t, bool& Vorhanden, std::string& Grund) {
    const HANDLE Datei =
        CreateFileW(Breit(Pfad).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (Datei == INVALID_HANDLE_VALUE) {
        const DWORD Code = GetLastError();
        Vorhanden = Code == ERROR_FILE_EXISTS || Code == ERROR_ALREADY_EXISTS;
        Grund = WindowsFehlertext(Code);
        return KEINE;
    }
    Vorhanden = false;
    return reinterpret_cast<TDatei>(Datei);
}

TDatei LegeUnbenanntAn(const std::string&, std::uint32_t) {
    return KEINE; // Windows has no unnamed files
}

bool Benenne(TDatei, const std::string&, bool& Vorhanden, std::string& Grund) {
    Vorhanden = false;
    Grund = WindowsFehlertext(ERROR_NOT_SUPPORTED);
    return false;
}

bool Schreibe(TDatei Datei, std::span<const std::string_view> Text, std::string& Grund) {
    for (const std::string_view Stueck : Text) {
        std::size_t Geschrieben = 0;
        while (Geschrieben < Stueck.size()) {
            const std::size_t Rest = Stueck.size() - Geschrieben;
            const DWORD Teil = Rest > (1u << 30) ? (1u << 30) : static_cast<DWORD>(Rest);
            DWORD n = 0;
            if (!WriteFile(AlsHandle(Datei), Stueck.data() + Geschrieben, Teil, &n, nullptr)) {
                Grund = WindowsFehlertext(GetLastError());
                return false;
            }
            Geschrieben += n;
        }
    }
    return true;
}

bool Synchronisiere(TDatei Datei, std::string& Grund) {
    if (FlushFileBuffers(AlsHandle(Datei)))
        return true;
    Grund = WindowsFehlertext(GetLastError());
    return false;
}

bool SchliesseGeschrieben(TDatei Datei, std::string& Grund) {
    if (CloseHandle(AlsHandle(Datei)))
        return true;
    Grund = WindowsFehlertext(GetLastError());
    return false;
}

// The rename replaces the file in one step; write-through makes it durable before the call
// returns. Where the user may change the file but not replace it (some shares' rights),
// ReplaceFileW keeps the old file's identity, rights and attributes.
TSchritt Ersetze(const std::string& Neu, const std::string& Ziel, std::string& Grund) {
    const std::wstring Von = Breit(Neu);
    const std::wstring Nach = Breit(Ziel);
    if (MoveFileExW(Von.c_str(), Nach.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TSchritt::Erledigt;
    DWORD Code = GetLastError();
    if (Code == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(Nach.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (ReplaceFileW(Nach.c_str(), Von.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr))
            return TSchritt::Erledigt;
        const DWORD Ersatz = GetLastError();
        if (Ersatz == ERROR_SHARING_VIOLATION || Ersatz == ERROR_LOCK_VIOLATION)
            Code = Ersatz;
    }
    Grund = WindowsFehlertext(Code);
    return IstBesetzt(Code) ? TSchritt::Besetzt : TSchritt::Fehler;
}

TSchritt Entferne(const std::string& Pfad) {
    if (DeleteFileW(Breit(Pfad).c_str()))
        return TSchritt::Erledigt;
    const DWORD Code = GetLastError();
    if (IstFehlend(Code))
        return TSchritt::Erledigt;
    return IstBesetzt(Code) ? TSchritt::Besetzt : TSchritt::Fehler;
}

bool SynchronisiereOrdner(const std::string&, std::string&) {
    return true; // MOVEFILE_WRITE_THROUGH made the rename durable already
}

bool SetzeRechte(const std::string&, unsigned, std::string&) {
    return true;
}

} // namespace ablagesystem

void IgnoriereDateigroessenSignal() {}

bool LiesKennung(const std::string& Pfad, TDateikennung& Kennung) {
    Kennung = {};
    const std::wstring Name = Breit(Pfad);
    // No access asked for: only the attributes are read, so no program's sharing mode and no
    // missing right to read refuses.
    const auto Oeffne = [&](DWORD Zusatz) {
        return CreateFileW(Name.c_str(), 0, VOLLE_TEILUNG, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | Zusatz, nullptr);
    };
    HANDLE Datei = Oeffne(FILE_FLAG_OPEN_REPARSE_POINT);
    if (Datei == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION Info{};
    bool Gelesen = GetFileInformationByHandle(Datei, &Info) != 0;
    if (Gelesen && (Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        GehoertDemBenutzer(Name)) {
        // Only an own link is followed; another user's link stands for itself.
        CloseHandle(Datei);
        Datei = Oeffne(0);
        if (Datei == INVALID_HANDLE_VALUE)
            return false;
        Gelesen = GetFileInformationByHandle(Datei, &Info) != 0;
    }
    CloseHandle(Datei);
    if (!Gelesen)
        return false;
    Kennung.Vorhanden = true;
    Kennung.Geraet = Info.dwVolumeSerialNumber;
    Kennung.Inode = Zahl64(Info.nFileIndexHigh, Info.nFileIndexLow);
    Kennung.Groesse = static_cast<std::int64_t>(Zahl64(Info.nFileSizeHigh, Info.nFileSizeLow));
    // 100 ns steps since 1601; the difference to 1970 keeps the values comparable in tests.
    const auto Schritte = static_cast<std::int64_t>(
        Zahl64(Info.ftLastWriteTime.dwHighDateTime, Info.ftLastWriteTime.dwLowDateTime));
    Kennung.GeaendertNs = (Schritte - 116'444'736'000'000'000) * 100;
    return true;
}

// The kind of drive (local, removable, network) and its file system, for example "4:NTFS" for
// a network drive. Fixed disks, removable drives, CDs and RAM disks are local; network drives,
// UNC paths and drives of unknown kind are not.
TLaufwerk LaufwerkVon(const std::string& Pfad) {
    TLaufwerk Laufwerk;
    std::error_code Fehler;
    const std::filesystem::path Absolut = std::filesystem::absolute(PfadAusUtf8(Pfad), Fehler);
    wchar_t Wurzel[MAX_PATH + 1] = {};
    if (Fehler || !GetVolumePathNameW(Absolut.c_str(), Wurzel, MAX_PATH))
        return Laufwerk;
    wchar_t Name[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(Wurzel, nullptr, 0, nullptr, nullptr, nullptr, Name, MAX_PATH))
        return Laufwerk;
    const UINT Typ = GetDriveTypeW(Wurzel);
    Laufwerk.Erreichbar = true;
    Laufwerk.Lokal =
        Typ == DRIVE_FIXED || Typ == DRIVE_REMOVABLE || Typ == DRIVE_CDROM || Typ == DRIVE_RAMDISK;
    Laufwerk.Art = std::to_string(Typ) + ':' + Schmal(Name);
    return Laufwerk;
}

} // namespace fribo
