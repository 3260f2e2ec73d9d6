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
#include <random>
#include <thread>

#include <windows.h>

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

// The kind of drive (local, removable, network) and its file system, for example "4:NTFS" for
// a network drive; empty when the folder cannot be reached.
std::string DateisystemVon(const std::string& Dateipfad) {
    std::filesystem::path Ordner = PfadAusUtf8(Dateipfad).parent_path();
    if (Ordner.empty())
        Ordner = ".";
    std::error_code Fehler;
    const std::filesystem::path Absolut = std::filesystem::absolute(Ordner, Fehler);
    wchar_t Wurzel[MAX_PATH + 1] = {};
    if (Fehler || !GetVolumePathNameW(Absolut.c_str(), Wurzel, MAX_PATH))
        return {};
    wchar_t Name[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(Wurzel, nullptr, 0, nullptr, nullptr, nullptr, Name, MAX_PATH))
        return {};
    return std::to_string(GetDriveTypeW(Wurzel)) + ':' + Schmal(Name);
}

} // namespace fribo
