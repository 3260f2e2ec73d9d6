// The ranking file's system calls on Windows: reading with full sharing (so a save can replace
// the file while it is read), the atomic save (a new file beside it, written through to the
// disk, renamed over the old one with MoveFileExW and MOVEFILE_WRITE_THROUGH, or with
// ReplaceFileW where the rename is refused), and the kind of drive and file system.
#include "ablage/datei.h"
#include "ablage/datei_system.h"
#include "support/fehler.h"
#include "support/pfad.h"
#include "support/windowstext_win.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

namespace fribo {

namespace {

constexpr DWORD VOLLE_TEILUNG = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE AlsHandle(dateisystem::TDatei Datei) {
    return reinterpret_cast<HANDLE>(Datei);
}

std::string InAnfuehrung(std::string_view Text) {
    return '"' + std::string(Text) + '"';
}

// Another program (a virus scanner, an index, a reader without delete sharing) may hold the
// file for a moment: such refusals are tried again for up to two seconds.
template <typename TSchritt> bool MitWiederholung(TSchritt Schritt) {
    for (int Versuch = 0;; ++Versuch) {
        if (Schritt())
            return true;
        const DWORD Code = GetLastError();
        if (Versuch >= 40 || (Code != ERROR_SHARING_VIOLATION && Code != ERROR_ACCESS_DENIED &&
                              Code != ERROR_LOCK_VIOLATION))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SetLastError(Code);
    }
}

std::uint64_t Zahl64(DWORD Hoch, DWORD Tief) {
    return (static_cast<std::uint64_t>(Hoch) << 32) | Tief;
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

std::string NeuerName(const std::string& Dateipfad) {
    static constexpr char Zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device Quelle;
    std::uniform_int_distribution<std::size_t> Wahl(0, sizeof Zeichen - 2);
    std::string Name = Dateipfad + '.';
    for (int i = 0; i < 6; ++i)
        Name += Zeichen[Wahl(Quelle)];
    return Name;
}

} // namespace

namespace dateisystem {

TOeffnen OeffneZumLesen(const std::string& Pfad, TDatei& Datei, std::size_t& Groesse,
                        std::string& Grund) {
    const std::wstring Name = Breit(Pfad);
    const DWORD Attribute = GetFileAttributesW(Name.c_str());
    if (Attribute != INVALID_FILE_ATTRIBUTES && (Attribute & FILE_ATTRIBUTE_DIRECTORY))
        return TOeffnen::Fehlt;
    HANDLE Handle = INVALID_HANDLE_VALUE;
    MitWiederholung([&] {
        Handle = CreateFileW(Name.c_str(), GENERIC_READ, VOLLE_TEILUNG, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        return Handle != INVALID_HANDLE_VALUE;
    });
    if (Handle == INVALID_HANDLE_VALUE) {
        const DWORD Code = GetLastError();
        if (Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND ||
            Code == ERROR_INVALID_NAME || Code == ERROR_DIRECTORY)
            return TOeffnen::Fehlt;
        Grund = WindowsFehlertext(Code);
        return TOeffnen::Fehler;
    }
    LARGE_INTEGER Laenge{};
    Groesse = GetFileSizeEx(Handle, &Laenge) && Laenge.QuadPart > 0
                  ? static_cast<std::size_t>(Laenge.QuadPart)
                  : 0;
    Datei = reinterpret_cast<TDatei>(Handle);
    return TOeffnen::Offen;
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

} // namespace dateisystem

void SchreibeDateiSicher(const std::string& Dateipfad, std::span<const std::string_view> Inhalt,
                         const std::string& Bezeichnung,
                         const std::function<void()>& VorDemErsetzen) {
    const auto Fehler = [&](const std::string& Grund) {
        return TDateiFehler(Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                            " konnte nicht geschrieben werden: " + Grund);
    };
    const std::wstring Ziel = Breit(Dateipfad);
    const DWORD Attribute = GetFileAttributesW(Ziel.c_str());
    if (Attribute != INVALID_FILE_ATTRIBUTES && (Attribute & FILE_ATTRIBUTE_DIRECTORY))
        throw Fehler("An ihrer Stelle steht ein Verzeichnis.");

    std::wstring Neu;
    HANDLE Datei = INVALID_HANDLE_VALUE;
    for (int Versuch = 0; Datei == INVALID_HANDLE_VALUE; ++Versuch) {
        Neu = Breit(NeuerName(Dateipfad));
        Datei =
            CreateFileW(Neu.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (Datei == INVALID_HANDLE_VALUE &&
            (GetLastError() != ERROR_FILE_EXISTS || Versuch >= 100))
            throw Fehler(WindowsFehlertext(GetLastError()));
    }
    // From here on a failure removes the new file and leaves the old one as it was.
    const auto Verwirf = [&](DWORD Code) {
        if (Datei != INVALID_HANDLE_VALUE)
            CloseHandle(Datei);
        DeleteFileW(Neu.c_str());
        return Fehler(WindowsFehlertext(Code));
    };
    for (const std::string_view Stueck : Inhalt) {
        std::size_t Geschrieben = 0;
        while (Geschrieben < Stueck.size()) {
            const std::size_t Rest = Stueck.size() - Geschrieben;
            const DWORD Teil = Rest > (1u << 30) ? (1u << 30) : static_cast<DWORD>(Rest);
            DWORD n = 0;
            if (!WriteFile(Datei, Stueck.data() + Geschrieben, Teil, &n, nullptr))
                throw Verwirf(GetLastError());
            Geschrieben += n;
        }
    }
    // A full disk may only show when the data reaches it.
    if (!FlushFileBuffers(Datei))
        throw Verwirf(GetLastError());
    CloseHandle(Datei);
    Datei = INVALID_HANDLE_VALUE;
    if (VorDemErsetzen) {
        try {
            VorDemErsetzen(); // throws to keep the old file
        } catch (...) {
            DeleteFileW(Neu.c_str());
            throw;
        }
    }
    // The rename replaces the file in one step; write-through makes it durable before the call
    // returns. Where the user may change the file but not replace it (some shares' rights),
    // ReplaceFileW keeps the old file's identity, rights and attributes.
    const bool Ersetzt = MitWiederholung([&] {
        if (MoveFileExW(Neu.c_str(), Ziel.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD Code = GetLastError();
        if (Code == ERROR_ACCESS_DENIED && Attribute != INVALID_FILE_ATTRIBUTES &&
            ReplaceFileW(Ziel.c_str(), Neu.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr))
            return true;
        SetLastError(Code);
        return false;
    });
    if (!Ersetzt)
        throw Verwirf(GetLastError());
}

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
