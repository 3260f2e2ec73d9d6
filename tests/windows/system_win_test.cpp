// The Windows system units under Windows (or Wine): regional settings from Windows, the ranking
// file's reading and atomic replace in a folder with umlauts, the lock file, and two processes
// saving into one file.
#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "results/ranglistenzeile.h"
#include "ablage/sperrdatei.h"
#include "support/fehler.h"
#include "support/pfad.h"
#include "support/regional.h"
#include "support/zeitlesen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

namespace fribo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A fresh folder "Klasse 4ä" in the temporary folder, its path as UTF-8.
class TKlassenordner {
public:
    TKlassenordner() {
        Ordner = Basis.path().toStdString() + "/Klasse 4\xC3\xA4";
        fs::create_directory(PfadAusUtf8(Ordner));
    }
    std::string Datei() const { return Ordner + "/sieger.txt"; }
    std::vector<std::string> Namen() const {
        std::vector<std::string> Ergebnis;
        for (const auto& Eintrag : fs::directory_iterator(PfadAusUtf8(Ordner)))
            Ergebnis.push_back(Utf8AusPfad(Eintrag.path().filename()));
        std::sort(Ergebnis.begin(), Ergebnis.end());
        return Ergebnis;
    }

private:
    QTemporaryDir Basis;
    std::string Ordner;
};

// A calendar time of December 2024, as the system's clock gives it.
std::tm Dezember2024(int Tag, int Stunde, int Minute, int Sekunde) {
    std::tm Zeit{};
    Zeit.tm_year = 2024 - 1900;
    Zeit.tm_mon = 11;
    Zeit.tm_mday = Tag;
    Zeit.tm_hour = Stunde;
    Zeit.tm_min = Minute;
    Zeit.tm_sec = Sekunde;
    return Zeit;
}

std::string Lies(const std::string& Pfad) {
    bool Vorhanden = false;
    return LiesRanglistendatei(Pfad, Vorhanden);
}

void Schreibe(const std::string& Pfad, std::string_view Text) {
    SchreibeDateiSicher(Pfad, std::span(&Text, 1), "Die Rangliste");
}

TEST(WindowsRegional, SettingsComeFromWindowsAndStampsReadBack) {
    struct TFall {
        const char* Locale;
        const char* Dezimal;
        const char* Stempel;
    };
    const TFall Faelle[] = {
        {"de_DE.UTF-8", ",", "14.12.2024 16:02:05"}, // as Fribo writes it on Linux
        {"en_US.UTF-8", ".", "12/14/2024 4:02:05 PM"},
        {"C", ".", "12/14/24 16:02:05"},
        {"xx_YY.nonsense", ".", "12/14/24 16:02:05"},
    };
    const std::tm Zeit = Dezember2024(14, 16, 2, 5);
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Locale);
        const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::AusLocale(Fall.Locale);
        EXPECT_EQ(Regional.Dezimaltrenner, Fall.Dezimal);
        const std::string Stempel = FormatiereZeitstempel(Zeit, Regional);
        EXPECT_EQ(Stempel, Fall.Stempel);
        const TDatumsformate Formate(Regional);
        EXPECT_EQ(LiesZeitpunkt(Stempel, Formate), LiesZeitpunkt("14.12.2024 16:02:05", Formate));
        EXPECT_NE(LiesZeitpunkt(Stempel, Formate), KEIN_ZEITPUNKT);
    }
}

// The user's own settings, as changed in the Control Panel (Region), win over the defaults of
// the language: a teacher who set the ISO date sees it in the ranking file's stamps.
TEST(WindowsRegional, TheUsersOwnChangesCount) {
    struct TWert {
        LCTYPE Art;
        const wchar_t* Neu;
        std::wstring Alt;
    };
    std::vector<TWert> Werte = {{LOCALE_SSHORTDATE, L"yyyy-MM-dd", {}},
                                {LOCALE_STIMEFORMAT, L"HH.mm.ss", {}},
                                {LOCALE_SDECIMAL, L".", {}}};
    for (TWert& Wert : Werte) {
        wchar_t Puffer[128] = {};
        ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, Wert.Art, Puffer, 128), 1);
        Wert.Alt = Puffer;
    }
    // The prefix or the machine keeps the user's settings: put them back whatever happens.
    struct TZurueck {
        const std::vector<TWert>& Werte;
        ~TZurueck() {
            for (const TWert& Wert : Werte)
                SetLocaleInfoW(LOCALE_USER_DEFAULT, Wert.Art, Wert.Alt.c_str());
        }
    } Zurueck{Werte};
    for (const TWert& Wert : Werte)
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, Wert.Art, Wert.Neu));

    const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::AusLocale("");
    EXPECT_EQ(Regional.Dezimaltrenner, ".");
    const std::string Stempel = FormatiereZeitstempel(Dezember2024(4, 9, 2, 5), Regional);
    EXPECT_EQ(Stempel, "2024-12-04 09.02.05");
    EXPECT_NE(LiesZeitpunkt(Stempel, TDatumsformate(Regional)), KEIN_ZEITPUNKT);
}

TEST(WindowsRanglistendatei, SavesReplacesAndReadsInAFolderWithUmlauts) {
    TKlassenordner Ordner;
    ErsetzeRanglisteGesperrt(Ordner.Datei(), [](std::string_view Inhalt, bool Vorhanden) {
        EXPECT_FALSE(Vorhanden);
        EXPECT_TRUE(Inhalt.empty());
        return std::vector<std::string_view>{"J\xC3\xBCrgen;1\r", "\x01"};
    });
    std::string Gesehen;
    ErsetzeRanglisteGesperrt(Ordner.Datei(), [&](std::string_view Inhalt, bool Vorhanden) {
        EXPECT_TRUE(Vorhanden);
        Gesehen = Inhalt;
        return std::vector<std::string_view>{"Anna;2\r", Inhalt};
    });
    EXPECT_EQ(Gesehen, "J\xC3\xBCrgen;1\r\x01");
    EXPECT_EQ(Lies(Ordner.Datei()), "Anna;2\rJ\xC3\xBCrgen;1\r\x01");
    bool Vorhanden = false;
    EXPECT_EQ(LiesRanglistendatei(Ordner.Datei(), Vorhanden, 1), "Anna;2\rJ");
    // Neither the lock nor a temporary file is left beside the file.
    EXPECT_EQ(Ordner.Namen(), std::vector<std::string>{"sieger.txt"});
    EXPECT_FALSE(DateisystemVon(Ordner.Datei()).empty());
}

TEST(WindowsRanglistendatei, ReplacesAFileOthersReadWithDeleteSharing) {
    TKlassenordner Ordner;
    Schreibe(Ordner.Datei(), "alt");
    const HANDLE Leser = CreateFileW(PfadAusUtf8(Ordner.Datei()).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Leser, INVALID_HANDLE_VALUE);
    Schreibe(Ordner.Datei(), "neu");
    CloseHandle(Leser);
    EXPECT_EQ(Lies(Ordner.Datei()), "neu");
}

// A program that holds the file open without delete sharing the whole time: the save gives
// up with a message and leaves the old file and no temporary file.
TEST(WindowsRanglistendatei, AFileHeldWithoutDeleteSharingStaysAsItWas) {
    TKlassenordner Ordner;
    Schreibe(Ordner.Datei(), "alt");
    const HANDLE Halter = CreateFileW(PfadAusUtf8(Ordner.Datei()).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Halter, INVALID_HANDLE_VALUE);
    EXPECT_THROW(Schreibe(Ordner.Datei(), "neu"), TDateiFehler);
    CloseHandle(Halter);
    EXPECT_EQ(Lies(Ordner.Datei()), "alt");
    EXPECT_EQ(Ordner.Namen(), std::vector<std::string>{"sieger.txt"});
}

TEST(WindowsRanglistendatei, NoFileOrAFolderInItsPlace) {
    TKlassenordner Ordner;
    bool Vorhanden = true;
    EXPECT_EQ(LiesRanglistendatei(Ordner.Datei(), Vorhanden), "");
    EXPECT_FALSE(Vorhanden);
    Vorhanden = true;
    LiesRanglistendatei(Ordner.Datei() + "/../fehlt/sieger.txt", Vorhanden);
    EXPECT_FALSE(Vorhanden);
    fs::create_directory(PfadAusUtf8(Ordner.Datei()));
    Vorhanden = true;
    EXPECT_EQ(LiesRanglistendatei(Ordner.Datei(), Vorhanden), "");
    EXPECT_FALSE(Vorhanden);
    try {
        Schreibe(Ordner.Datei(), "x");
        ADD_FAILURE() << "no exception";
    } catch (const TDateiFehler& Fehler) {
        EXPECT_NE(std::string(Fehler.what()).find("Verzeichnis"), std::string::npos);
    }
}

TEST(WindowsSperrdatei, HeldLockKeepsOthersOutAndItsNameIsFreeAtOnceOnRelease) {
    TKlassenordner Ordner;
    const std::string Pfad = Ordner.Datei() + ".lock";
    TSperrdatei A(Pfad);
    TSperrdatei B(Pfad);
    ASSERT_TRUE(A.Nimm(0ms));
    EXPECT_FALSE(B.Nimm(200ms));
    EXPECT_FALSE(B.Inhaber().empty());
    // Someone reads the lock file while it is released: a new lock can be made all the same.
    const HANDLE Leser = CreateFileW(PfadAusUtf8(Pfad).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Leser, INVALID_HANDLE_VALUE);
    A.GibFrei();
    EXPECT_TRUE(B.Nimm(0ms));
    CloseHandle(Leser);
    EXPECT_NO_THROW(B.PruefeBesitz());
    B.GibFrei();
    EXPECT_EQ(Ordner.Namen(), std::vector<std::string>{});
}

TEST(WindowsSperrdatei, ThisProcessLivesAndOthersOfThisBootAreChecked) {
    const std::string Ich = DieserProzess();
    EXPECT_TRUE(VonDiesemStart(Ich)) << Ich;
    EXPECT_TRUE(ProzessLebt(Ich)) << Ich;
    // Same process ID, another start time: a process that is gone.
    const std::string Anderer = Ich.substr(0, Ich.rfind(':') + 1) + "1";
    EXPECT_TRUE(VonDiesemStart(Anderer));
    EXPECT_FALSE(ProzessLebt(Anderer));
    EXPECT_FALSE(VonDiesemStart("11111111-2222-3333-4444-555555555555:4242:987654"));
}

// Two processes saving into one file at once lose no result.
TEST(WindowsZweiProzesse, NoResultIsLost) {
    constexpr int ANZAHL = 60;
    TKlassenordner Ordner;
    std::vector<PROCESS_INFORMATION> Prozesse;
    for (const char* Kennung : {"A", "B"}) {
        std::wstring Befehl = L"\"" + PfadAusUtf8(FRIBO_SPEICHER_HELFER).wstring() + L"\" \"" +
                              PfadAusUtf8(Ordner.Datei()).wstring() + L"\" " +
                              std::to_wstring(ANZAHL) + L" " + PfadAusUtf8(Kennung).wstring();
        STARTUPINFOW Start{};
        Start.cb = sizeof Start;
        PROCESS_INFORMATION Prozess{};
        ASSERT_TRUE(CreateProcessW(nullptr, Befehl.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &Start, &Prozess));
        Prozesse.push_back(Prozess);
    }
    for (const PROCESS_INFORMATION& Prozess : Prozesse) {
        WaitForSingleObject(Prozess.hProcess, INFINITE);
        DWORD Status = 1;
        GetExitCodeProcess(Prozess.hProcess, &Status);
        EXPECT_EQ(Status, 0u);
        CloseHandle(Prozess.hThread);
        CloseHandle(Prozess.hProcess);
    }
    const std::string Inhalt = Lies(Ordner.Datei());
    std::set<std::string> Namen;
    int Zeilen = 0;
    for (std::size_t Anfang = 0, Ende; (Ende = Inhalt.find('\r', Anfang)) != std::string::npos;
         Anfang = Ende + 1, ++Zeilen)
        Namen.insert(Inhalt.substr(Anfang, Inhalt.find(';', Anfang) - Anfang));
    EXPECT_EQ(Zeilen, 2 * ANZAHL);
    EXPECT_EQ(Namen.size(), 2u * ANZAHL);
    EXPECT_TRUE(Namen.count("A-0") && Namen.count("B-" + std::to_string(ANZAHL - 1)));
}

} // namespace
} // namespace fribo
