// The Windows system units under Windows (or Wine): regional settings from Windows, the ranking
// file's reading and atomic replace in a folder with umlauts, what a hostile class folder may
// hold in its place (a file above the cap, a device, a named pipe, a symbolic link, a file
// another program holds), the lock file, and two processes saving into one file.
#include "ablage/sperrdatei.h"
#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "results/ranglistenzeile.h"
#include "support/fehler.h"
#include "support/pfad.h"
#include "support/regional.h"
#include "support/zeitlesen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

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
    // A folder beside the class folder, made on first use.
    std::string Daneben(const std::string& Name) const {
        const std::string Pfad = Basis.path().toStdString() + "/" + Name;
        fs::create_directories(PfadAusUtf8(Pfad));
        return Pfad;
    }
    std::vector<std::string> Namen() const { return NamenIn(Ordner); }
    static std::vector<std::string> NamenIn(const std::string& Pfad) {
        std::vector<std::string> Ergebnis;
        for (const auto& Eintrag : fs::directory_iterator(PfadAusUtf8(Pfad)))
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

// A step of the storage layer run on a thread of its own, so that a step that hangs fails its
// test instead of stopping the run. The thread holds copies of all it uses and is left
// behind when it hangs (std::async's future would wait for it on destruction).
class TSchrittImHintergrund {
public:
    explicit TSchrittImHintergrund(std::function<void()> Tun) {
        auto Versprechen = std::make_shared<std::promise<std::string>>();
        Zukunft = Versprechen->get_future();
        std::thread([Versprechen, Tun = std::move(Tun)] {
            try {
                Tun();
                Versprechen->set_value({});
            } catch (const TDateiFehler& Fehler) {
                Versprechen->set_value(Fehler.what());
            } catch (...) {
                Versprechen->set_exception(std::current_exception());
            }
        }).detach();
    }
    // Waits up to a minute, far longer than any wait of the layer; false when the step hangs.
    bool Fertig() { return Zukunft.wait_for(60s) == std::future_status::ready; }
    // The message of the TDateiFehler the step threw, empty when it succeeded.
    std::string Meldung() { return Zukunft.get(); }

private:
    std::future<std::string> Zukunft;
};

// The highest working set the process has had so far, in bytes; 0 when unknown.
std::uint64_t HoechsterSpeicher() {
    PROCESS_MEMORY_COUNTERS Zaehler{};
    Zaehler.cb = sizeof Zaehler;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &Zaehler, sizeof Zaehler))
        return 0;
    return Zaehler.PeakWorkingSetSize;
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

// What a pupil may put or name in place of the ranking file that is no disk file of a sane
// size: each is refused, reading or saving, with a message that names it, before anything is
// allocated or the merge runs, and nothing hangs.
using TLegeFremdes = std::string (*)(const TKlassenordner& Ordner, std::vector<HANDLE>& Offen);

std::string GrosseDatei(const TKlassenordner& Ordner, std::vector<HANDLE>&) {
    // One byte above the cap, without the disk space: the file system keeps it sparse.
    const HANDLE Datei = CreateFileW(PfadAusUtf8(Ordner.Datei()).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(Datei, INVALID_HANDLE_VALUE);
    LARGE_INTEGER Laenge{};
    Laenge.QuadPart = static_cast<LONGLONG>(GROESSTE_DATEI + 1);
    EXPECT_TRUE(SetFilePointerEx(Datei, Laenge, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(Datei));
    CloseHandle(Datei);
    return Ordner.Datei();
}

std::string Nul(const TKlassenordner&, std::vector<HANDLE>&) {
    return "NUL";
}

std::string Geraetepfad(const TKlassenordner&, std::vector<HANDLE>&) {
    return R"(\\.\NUL)";
}

// A pipe that nobody ever writes to: a read from it would wait for ever.
std::string BenanntePipe(const TKlassenordner&, std::vector<HANDLE>& Offen) {
    static std::atomic<int> Nummer{0};
    const std::string Name = R"(\\.\pipe\fribo-test-)" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++Nummer);
    // Instances enough for every open of the layer.
    for (int i = 0; i < 4; ++i) {
        const HANDLE Pipe = CreateNamedPipeW(PfadAusUtf8(Name).c_str(), PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                                             4096, 4096, 0, nullptr);
        EXPECT_NE(Pipe, INVALID_HANDLE_VALUE);
        Offen.push_back(Pipe);
    }
    return Name;
}

struct TFremdesFall {
    const char* Name;
    TLegeFremdes Lege;
    bool Speichern;    // a save under the lock, else a read
    const char* Grund; // what the message says of the thing
};

const TFremdesFall FREMDES[] = {
    {"GroesserAls1GiBLesen", GrosseDatei, false, "ist größer als 1 GiB"},
    {"GroesserAls1GiBSpeichern", GrosseDatei, true, "ist größer als 1 GiB"},
    {"NulLesen", Nul, false, "ist keine gewöhnliche Datei, sondern ein Gerät"},
    {"NulSpeichern", Nul, true, "ist keine gewöhnliche Datei, sondern ein Gerät"},
    {"GeraetepfadLesen", Geraetepfad, false, "ist keine gewöhnliche Datei, sondern ein Gerät"},
    {"GeraetepfadSpeichern", Geraetepfad, true, "ist keine gewöhnliche Datei, sondern ein Gerät"},
    {"BenanntePipeLesen", BenanntePipe, false,
     "ist keine gewöhnliche Datei, sondern eine benannte Pipe"},
    {"BenanntePipeSpeichern", BenanntePipe, true,
     "ist keine gewöhnliche Datei, sondern eine benannte Pipe"},
};

void PrintTo(const TFremdesFall& Fall, std::ostream* Aus) {
    *Aus << Fall.Name;
}

class WindowsFremdes : public ::testing::TestWithParam<TFremdesFall> {};

TEST_P(WindowsFremdes, IsRefusedWithAMessageNamingItAndNothingHangs) {
    const TFremdesFall& Fall = GetParam();
    TKlassenordner Ordner;
    std::vector<HANDLE> Offen;
    const std::string Pfad = Fall.Lege(Ordner, Offen);
    const std::vector<std::string> Vorher = Ordner.Namen();
    const std::uint64_t SpeicherVorher = HoechsterSpeicher();
    ASSERT_GT(SpeicherVorher, 0u);

    auto Zusammengefuehrt = std::make_shared<std::atomic<bool>>(false);
    TSchrittImHintergrund Schritt([Pfad, Speichern = Fall.Speichern, Zusammengefuehrt] {
        if (!Speichern) {
            Lies(Pfad);
            return;
        }
        ErsetzeRanglisteGesperrt(Pfad, [Zusammengefuehrt](std::string_view, bool) {
            *Zusammengefuehrt = true;
            return std::vector<std::string_view>{"Anna;2\r"};
        });
    });
    const bool Fertig = Schritt.Fertig();
    for (const HANDLE Pipe : Offen)
        CloseHandle(Pipe); // lets a read that waits on the pipe end
    ASSERT_TRUE(Fertig) << "the step still runs after a minute";

    const std::string Meldung = Schritt.Meldung();
    EXPECT_TRUE(Meldung.starts_with("Die Rangliste " + InAnfuehrung(Pfad) + " ")) << Meldung;
    EXPECT_NE(Meldung.find(Fall.Grund), std::string::npos) << Meldung;
    EXPECT_FALSE(*Zusammengefuehrt);
    // Neither a lock nor a temporary file is left, and a file above the cap stays whole.
    EXPECT_EQ(Ordner.Namen(), Vorher);
    if (Fall.Lege == GrosseDatei) {
        EXPECT_EQ(fs::file_size(PfadAusUtf8(Pfad)), GROESSTE_DATEI + 1);
        // The refusal came before the gigabyte was allocated (and filled) to read into.
        EXPECT_LT(HoechsterSpeicher() - SpeicherVorher, GROESSTE_DATEI / 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Klassenordner, WindowsFremdes, ::testing::ValuesIn(FREMDES),
                         [](const ::testing::TestParamInfo<TFremdesFall>& Info) {
                             return std::string(Info.param.Name);
                         });

// Another program holds the ranking file open without delete sharing while a save replaces
// it: the save tries the refused replace again and gets through once the file is closed
// within its retry time; held for good, the save gives up with a message and leaves the old
// file, and no lock and no temporary file, behind.
struct TTeilungsFall {
    const char* Name;
    bool GibtFrei; // the other program closes the file within the retry time
};

void PrintTo(const TTeilungsFall& Fall, std::ostream* Aus) {
    *Aus << Fall.Name;
}

class WindowsOhneLoeschteilung : public ::testing::TestWithParam<TTeilungsFall> {};

TEST_P(WindowsOhneLoeschteilung, TheSaveRetriesAndNeverHangs) {
    TKlassenordner Ordner;
    const std::string Pfad = Ordner.Datei();
    Schreibe(Pfad, "alt\r");
    const HANDLE Halter = CreateFileW(PfadAusUtf8(Pfad).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Halter, INVALID_HANDLE_VALUE);
    TSchrittImHintergrund Speichern([Pfad] {
        ErsetzeRanglisteGesperrt(
            Pfad, [](std::string_view, bool) { return std::vector<std::string_view>{"neu\r"}; });
    });
    if (GetParam().GibtFrei) {
        // The save's new file beside the old one shows that it is at the replace; half a
        // second on, well within its retry time, the old file is still there and is closed.
        const auto MitNeuerDatei = [&] {
            for (const std::string& Name : Ordner.Namen())
                if (IstTemporaereDatei(Name, "sieger.txt"))
                    return true;
            return false;
        };
        const auto Ende = std::chrono::steady_clock::now() + 30s;
        while (!MitNeuerDatei() && std::chrono::steady_clock::now() < Ende)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(MitNeuerDatei());
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(Lies(Pfad), "alt\r");
        CloseHandle(Halter);
    }
    const bool Fertig = Speichern.Fertig();
    if (!GetParam().GibtFrei)
        CloseHandle(Halter);
    ASSERT_TRUE(Fertig) << "the save still runs after a minute";
    const std::string Meldung = Speichern.Meldung();
    if (GetParam().GibtFrei) {
        EXPECT_EQ(Meldung, "");
        EXPECT_EQ(Lies(Pfad), "neu\r");
    } else {
        EXPECT_TRUE(Meldung.starts_with("Die Rangliste " + InAnfuehrung(Pfad) +
                                        " konnte nicht geschrieben werden: "))
            << Meldung;
        EXPECT_EQ(Lies(Pfad), "alt\r");
    }
    EXPECT_EQ(Ordner.Namen(), std::vector<std::string>{"sieger.txt"});
}

const TTeilungsFall TEILUNG[] = {{"ClosedWithinTheRetryTime", true}, {"HeldForGood", false}};

INSTANTIATE_TEST_SUITE_P(Klassenordner, WindowsOhneLoeschteilung, ::testing::ValuesIn(TEILUNG),
                         [](const ::testing::TestParamInfo<TTeilungsFall>& Info) {
                             return std::string(Info.param.Name);
                         });

// The user's own symbolic link as the ranking file is followed: read and saved where it leads,
// the link stays and the lock lies beside the file it leads to. (Another user's link would be
// refused; Wine gives every file the user running it as owner, so that cannot be set up here.)
TEST(WindowsVerknuepfung, AnOwnSymbolicLinkIsFollowed) {
    TKlassenordner Ordner;
    const std::string Zielordner = Ordner.Daneben("Ablage");
    const std::string Ziel = Zielordner + "/sieger.txt";
    Schreibe(Ziel, "alt\r");
    const std::wstring Verknuepfung = PfadAusUtf8(Ordner.Datei()).wstring();
    const std::wstring Wohin = PfadAusUtf8(Ziel).make_preferred().wstring();
    // Without the privilege, Windows makes links only in developer mode, with this flag.
    constexpr DWORD OHNE_RECHT = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const bool Gemacht = CreateSymbolicLinkW(Verknuepfung.c_str(), Wohin.c_str(), OHNE_RECHT) ||
                         CreateSymbolicLinkW(Verknuepfung.c_str(), Wohin.c_str(), 0);
    const DWORD Code = GetLastError();
    const DWORD Attribute = GetFileAttributesW(Verknuepfung.c_str());
    if (Attribute == INVALID_FILE_ATTRIBUTES || !(Attribute & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "no symbolic link could be made (CreateSymbolicLinkW "
                     << (Gemacht ? "reported success" : "failed with " + std::to_string(Code))
                     << ", but no reparse point is there)";

    EXPECT_EQ(Lies(Ordner.Datei()), "alt\r");
    TDateikennung VonVerknuepfung, VomZiel;
    EXPECT_TRUE(LiesKennung(Ordner.Datei(), VonVerknuepfung));
    EXPECT_TRUE(LiesKennung(Ziel, VomZiel));
    EXPECT_EQ(VonVerknuepfung, VomZiel);
    ErsetzeRanglisteGesperrt(Ordner.Datei(), [](std::string_view Inhalt, bool Vorhanden) {
        EXPECT_TRUE(Vorhanden);
        EXPECT_EQ(Inhalt, "alt\r");
        return std::vector<std::string_view>{"neu\r", Inhalt};
    });
    EXPECT_EQ(Lies(Ziel), "neu\ralt\r");
    EXPECT_TRUE(GetFileAttributesW(Verknuepfung.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(Ordner.Namen(), std::vector<std::string>{"sieger.txt"});
    EXPECT_EQ(TKlassenordner::NamenIn(Zielordner), std::vector<std::string>{"sieger.txt"});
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

// Another computer reads the lock file without delete sharing while its holder releases it:
// the removal is tried again and the name is free once the reader closes within the retry
// time; a reader that holds on leaves the file behind, which this process knows as its own
// and takes again at once instead of waiting for it to go stale.
class WindowsSperreOhneLoeschteilung : public ::testing::TestWithParam<TTeilungsFall> {};

TEST_P(WindowsSperreOhneLoeschteilung, TheReleaseRetriesAndTheLockIsNeverWaitedFor) {
    TKlassenordner Ordner;
    const std::string Pfad = Ordner.Datei() + ".lock";
    auto A = std::make_shared<TSperrdatei>(Pfad);
    ASSERT_TRUE(A->Nimm(0ms));
    const HANDLE Leser =
        CreateFileW(PfadAusUtf8(Pfad).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Leser, INVALID_HANDLE_VALUE);
    std::thread Schliesser;
    if (GetParam().GibtFrei)
        Schliesser = std::thread([Leser] {
            std::this_thread::sleep_for(500ms);
            CloseHandle(Leser);
        });
    TSchrittImHintergrund Freigabe([A] { A->GibFrei(); });
    const bool Fertig = Freigabe.Fertig();
    if (Schliesser.joinable())
        Schliesser.join();
    else
        CloseHandle(Leser);
    ASSERT_TRUE(Fertig) << "the release still runs after a minute";
    EXPECT_EQ(Freigabe.Meldung(), "");
    if (GetParam().GibtFrei) {
        EXPECT_EQ(Ordner.Namen(), std::vector<std::string>{});
    }
    // A save's wait, far below the stale time that a stranger's lock would take.
    TSperrdatei B(Pfad);
    EXPECT_TRUE(B.Nimm(5s));
    B.GibFrei();
    EXPECT_EQ(Ordner.Namen(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Klassenordner, WindowsSperreOhneLoeschteilung,
                         ::testing::ValuesIn(TEILUNG),
                         [](const ::testing::TestParamInfo<TTeilungsFall>& Info) {
                             return std::string(Info.param.Name);
                         });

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
