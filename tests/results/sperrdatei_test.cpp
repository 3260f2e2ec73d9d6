// The lock file that holds between computers: taken and released, another holder's lock
// respected however its clock differs, a dead holder's lock taken over, and a save whose lock
// was taken over leaves the file alone.

#include "ablage/sperrdatei.h"
#include "ablage/system.h"
#include "gemeinsam/wie_fribo.h"
#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "support/fehler.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace fribo;
using namespace fribo::testhilfen;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A lock file as another computer writes it: another boot, so nothing here can check whether
// its process lives.
std::string FremdeSperre(const std::string& Rechner = "anderer-pc", int Stand = 0) {
    return "fribo-sperre 1\nZeichen 0123456789abcdef0123456789abcdef\nRechner " + Rechner +
           "\nProzess 11111111-2222-3333-4444-555555555555:4242:987654\nStand " +
           std::to_string(Stand) + "\n";
}

// Runs Pruefung in a child process of another account (uid and gid 65533, neither the test's
// nor the planted lock's 65534) and returns its exit code; -1 when it did not end normally.
// Needs root; the child must not use GoogleTest's checks.
// Runs Pruefung in a child as uid 65533 and returns its exit code (-1 when it died).
// Nebenher, when given, runs in this process every 50 ms until the child ends.
template <typename TPruefung>
int AlsAndererNutzer(TPruefung Pruefung, std::function<void()> Nebenher = {}) {
    const pid_t Kind = ::fork();
    if (Kind == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65533) != 0 || ::setuid(65533) != 0)
            ::_exit(99);
        ::_exit(Pruefung());
    }
    if (Kind < 0)
        return -1;
    int Status = 0;
    for (;;) {
        const pid_t Ende = ::waitpid(Kind, &Status, Nebenher ? WNOHANG : 0);
        if (Ende == Kind)
            break;
        if (Ende < 0)
            return -1;
        Nebenher();
        std::this_thread::sleep_for(50ms);
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

TEST(Sperrdatei, NehmenUndFreigeben) {
    TTestVerzeichnis Verzeichnis;
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    {
        TSperrdatei Sperre(Pfad);
        ASSERT_TRUE(Sperre.Nimm(0ms));
        EXPECT_NO_THROW(Sperre.PruefeBesitz());
        const std::string Inhalt = LiesDatei(Pfad);
        EXPECT_NE(Inhalt.find("Prozess " + DieserProzess() + "\n"), std::string::npos) << Inhalt;
        // A second holder of this process waits: the first one lives.
        TSperrdatei Zweite(Pfad);
        EXPECT_FALSE(Zweite.Nimm(50ms));
        EXPECT_FALSE(Zweite.Gehalten());
    }
    EXPECT_FALSE(fs::exists(Pfad));
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{});
}

// The holder's lock file changes while it holds it, so that other computers see it live.
TEST(Sperrdatei, HalterErneuertSeineSperre) {
    TTestVerzeichnis Verzeichnis;
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    TSperrdatei Sperre(Pfad, TSperrdatei::VERALTET, 10ms);
    ASSERT_TRUE(Sperre.Nimm(0ms));
    const std::string Vorher = LiesDatei(Pfad);
    std::string Nachher = Vorher;
    for (int i = 0; i < 1000 && Nachher == Vorher; ++i) {
        std::this_thread::sleep_for(10ms);
        Nachher = LiesDatei(Pfad);
    }
    EXPECT_NE(Nachher, Vorher);
    EXPECT_EQ(Nachher.size(), Vorher.size());
    EXPECT_NO_THROW(Sperre.PruefeBesitz());
}

// A process of this boot that died holding the lock cannot refresh it: taken over at once.
TEST(Sperrdatei, SperreEinesTotenProzessesWirdSofortUebernommen) {
    TTestVerzeichnis Verzeichnis;
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    const pid_t Kind = ::fork();
    ASSERT_GE(Kind, 0);
    if (Kind == 0) {
        TSperrdatei Sperre(Pfad);
        const bool Genommen = Sperre.Nimm(0ms);
        ::_exit(Genommen ? 0 : 1); // dies holding the lock
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Kind, &Status, 0), Kind);
    ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    ASSERT_TRUE(fs::exists(Pfad));

    TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
    SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 7, 1));
    EXPECT_EQ(Rangliste.LadeRangliste().substr(0, 4), "Neu;");
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
}

// Another computer's lock is judged by what this process watched, never by its time stamp:
// whether the server's time says it is hours old, fresh, or from the future, it holds until it
// stayed unchanged for the stale time, and then it is taken over. Computers from one disk
// image have the same host name: their lock counts as another computer's all the same.
TEST(Sperrdatei, FremdeSperreGiltBisSieUnveraendertVeraltet) {
    struct TFall {
        const char* Name;
        std::chrono::minutes Alter;
        std::string Rechner;
        bool Leer = false; // made by an exclusive create and not yet filled
    };
    char Eigener[256] = {};
    ::gethostname(Eigener, sizeof Eigener - 1);
    const TFall Faelle[] = {
        {"two hours old", 120min, "anderer-pc"},
        {"fresh", 0min, "anderer-pc"},
        {"ten minutes in the future", -10min, "anderer-pc"},
        {"clone of this computer", 0min, Eigener},
        {"empty", 120min, "", true},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), "Alt;1;1;1;1;14.12.2024 11:13:05\r\x01");
        const std::string Pfad = Verzeichnis.Datei() + ".lock";
        SchreibeDatei(Pfad, Fall.Leer ? std::string() : FremdeSperre(Fall.Rechner));
        fs::last_write_time(Pfad, fs::file_time_type::clock::now() - Fall.Alter);

        TSperrdatei Geduldig(Pfad);
        EXPECT_FALSE(Geduldig.Nimm(200ms));
        EXPECT_EQ(Geduldig.Inhaber(), Fall.Rechner);
        if (&Fall == &Faelle[0]) {
            // A save waits its five seconds and gives up, naming the other computer.
            TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
            try {
                SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 7, 1));
                ADD_FAILURE() << "saved under another computer's lock";
            } catch (const TDateiFehler& Fehler) {
                EXPECT_NE(std::string(Fehler.what()).find("benutzt (Rechner anderer-pc)"),
                          std::string::npos)
                    << Fehler.what();
            }
            EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), "Alt;1;1;1;1;14.12.2024 11:13:05\r\x01");
        }

        // Watched unchanged for the (here shortened) stale time: taken over.
        TSperrdatei Kurz(Pfad, 300ms);
        ASSERT_TRUE(Kurz.Nimm(10s));
        EXPECT_EQ(LiesDatei(Pfad).find("0123456789abcdef0123456789abcdef"), std::string::npos);
        Kurz.GibFrei();
        EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
    }
}

// A lock that keeps changing is live, however long it is watched.
TEST(Sperrdatei, SichAendernderFremderSperreWirdNichtUebernommen) {
    TTestVerzeichnis Verzeichnis;
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    SchreibeDatei(Pfad, FremdeSperre());
    TSperrdatei Sperre(Pfad, 2s);
    for (int Stand = 1; Stand <= 30; ++Stand) {
        EXPECT_FALSE(Sperre.Nimm(100ms));
        SchreibeDatei(Pfad, FremdeSperre("anderer-pc", Stand));
    }
    EXPECT_FALSE(Sperre.Gehalten());
    EXPECT_EQ(LiesDatei(Pfad), FremdeSperre("anderer-pc", 30));
}

// A save that stalled until another computer took its lock over must not replace the file:
// that computer may have saved meanwhile.
TEST(Sperrdatei, UebernommeneSperreVerhindertDasErsetzen) {
    TTestVerzeichnis Verzeichnis;
    const std::string Alt = "Alt;1;1;1;1;14.12.2024 11:13:05\r\x01";
    SchreibeDatei(Verzeichnis.Datei(), Alt);
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    EXPECT_THROW(ErsetzeRanglisteGesperrt(Verzeichnis.Datei(),
                                          [&](std::string_view, bool) {
                                              // Meanwhile: the lock renamed away and another one
                                              // taken in its place.
                                              fs::remove(Pfad);
                                              SchreibeDatei(Pfad, FremdeSperre());
                                              return std::vector<std::string_view>{"Neu\r\x01"};
                                          }),
                 TDateiFehler);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Alt);
    EXPECT_EQ(LiesDatei(Pfad), FremdeSperre());
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()),
              (std::vector<std::string>{"sieger.txt", "sieger.txt.lock"}));
}

// What killed processes of this computer left beside the lock file goes with the next lock
// taken; another computer's may belong to an attempt in progress and stays, as do other files.
TEST(Sperrdatei, ResteToterProzesseVerschwinden) {
    TTestVerzeichnis Verzeichnis;
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    const std::string Kennung = DieserProzess();
    const std::string Tot = Kennung.substr(0, Kennung.find(':')) + ":999999:x";
    std::string Rest = FremdeSperre();
    Rest.replace(Rest.find("11111111-2222-3333-4444-555555555555:4242:987654"), 48, Tot);
    SchreibeDatei(Pfad + ".00112233445566778899aabbccddeeff", Rest);
    SchreibeDatei(Pfad + ".veraltet.00112233445566778899aabbccddeeff", Rest);
    SchreibeDatei(Pfad + ".ffeeddccbbaa99887766554433221100", FremdeSperre());
    SchreibeDatei(Pfad + ".kopie", "bleibt");
    TSperrdatei Sperre(Pfad);
    ASSERT_TRUE(Sperre.Nimm(0ms));
    Sperre.GibFrei();
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()),
              (std::vector<std::string>{"sieger.txt.lock.ffeeddccbbaa99887766554433221100",
                                        "sieger.txt.lock.kopie"}));
}

// A ranking file reached through a symbolic link is locked where it really lies, so a save
// through the link and one straight to the file exclude each other.
TEST(Sperrdatei, VerknuepfteRanglisteWirdAmZielGesperrt) {
    TTestVerzeichnis Verzeichnis;
    fs::create_directory(Verzeichnis.Pfad() / "echt");
    const fs::path Echt = Verzeichnis.Pfad() / "echt" / "sieger.txt";
    SchreibeDatei(Echt, "Alt;1;1;1;1;14.12.2024 11:13:05\r\x01");
    fs::create_symlink(Echt, Verzeichnis.Datei());
    TSperrdatei Andere(Echt.string() + ".lock");
    ASSERT_TRUE(Andere.Nimm(0ms));
    TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
    EXPECT_THROW(SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 7, 1)), TDateiFehler);
    EXPECT_EQ(LiesDatei(Echt), "Alt;1;1;1;1;14.12.2024 11:13:05\r\x01");
    Andere.GibFrei();
    SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 7, 1));
    EXPECT_EQ(LiesDatei(Echt).substr(0, 4), "Neu;");
    EXPECT_FALSE(fs::exists(Verzeichnis.Datei() + ".lock"));
}

// A lock is readable by every account that may write the folder, also when it was made under
// a strict umask.
TEST(Sperrdatei, SperreIstFuerAlleLesbar) {
    TTestVerzeichnis Verzeichnis;
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    const mode_t Vorher = ::umask(077);
    TSperrdatei Sperre(Pfad);
    const bool Genommen = Sperre.Nimm(0ms);
    ::umask(Vorher);
    ASSERT_TRUE(Genommen);
    EXPECT_EQ(fs::status(Pfad).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
}

// A lock that this account cannot read (another account's, made under umask 077) is watched
// by its identity like any other: unchanged for the stale time it is taken over, whether its
// process is dead or alive; while its holder keeps changing it, never.
TEST(Sperrdatei, UnlesbareSperreWirdBeobachtet) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant another account's lock";
    const std::string Kennung = DieserProzess();
    const std::string Boot = Kennung.substr(0, Kennung.find(':'));
    struct TFall {
        const char* Name;
        std::string Prozess; // in the planted lock
        bool Erneuert;       // its holder keeps changing it
        bool Uebernommen;
    };
    const TFall Faelle[] = {
        {"dead process", Boot + ":999999:x", false, true},
        {"live process", Kennung, false, true},
        {"refreshed by its holder", Kennung, true, false},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        fs::permissions(Verzeichnis.Pfad(), fs::perms::all);
        const std::string Pfad = Verzeichnis.Datei() + ".lock";
        std::string Inhalt = FremdeSperre();
        Inhalt.replace(Inhalt.find("11111111-2222-3333-4444-555555555555:4242:987654"), 48,
                       Fall.Prozess);
        SchreibeDatei(Pfad, Inhalt);
        ASSERT_EQ(::chown(Pfad.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(Pfad.c_str(), 0600), 0);

        // The holder's refreshes come from this process while the other account's child
        // waits: no thread runs beside the fork (a child forked beside a thread may wait for
        // ever for a lock of the allocator that thread held, as under AddressSanitizer).
        const int Ergebnis = AlsAndererNutzer(
            [&] {
                if (::access(Pfad.c_str(), R_OK) == 0)
                    return 10; // readable after all: the case shows nothing
                TSperrdatei Sperre(Pfad, 500ms);
                if (Sperre.Nimm(100ms))
                    return 11; // taken before it was watched for the stale time
                if (!Sperre.Nimm(Fall.Uebernommen ? 10'000ms : 1'500ms))
                    return 12;
                std::string Gelesen;
                if (!ablagesystem::LiesKlein(Pfad, Gelesen) ||
                    Gelesen.find("Prozess " + DieserProzess()) == std::string::npos)
                    return 13;
                Sperre.GibFrei();
                return 0;
            },
            [&, i = 0]() mutable {
                if (Fall.Erneuert) {
                    std::error_code Fehler;
                    fs::last_write_time(
                        Pfad, fs::file_time_type::clock::now() + std::chrono::seconds(++i), Fehler);
                }
            });
        EXPECT_EQ(Ergebnis, Fall.Uebernommen ? 0 : 12);
        if (Fall.Uebernommen) {
            EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{});
        } else {
            EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt.lock"});
            EXPECT_EQ(LiesDatei(Pfad), Inhalt);
        }
    }
}

// A lock whose removal failed at its release (here: the folder briefly write-protected) is
// this process's own: its next attempt removes it instead of waiting for it.
TEST(Sperrdatei, EigeneZurueckgebliebeneSperreWirdNichtAbgewartet) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as another account";
    TTestVerzeichnis Verzeichnis;
    const std::string Ordner = Verzeichnis.Pfad().string();
    ASSERT_EQ(::chown(Ordner.c_str(), 65533, 65533), 0);
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    const int Ergebnis = AlsAndererNutzer([&] {
        {
            TSperrdatei Erste(Pfad);
            if (!Erste.Nimm(0ms))
                return 10;
            ::chmod(Ordner.c_str(), 0555);
            Erste.GibFrei();
            ::chmod(Ordner.c_str(), 0755);
        }
        if (!fs::exists(Pfad))
            return 11; // released after all: the case shows nothing
        TSperrdatei Zweite(Pfad);
        if (!Zweite.Nimm(2s))
            return 12;
        Zweite.GibFrei();
        return 0;
    });
    EXPECT_EQ(Ergebnis, 0);
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{});
}

// What is watched belongs to the object handed to the lock: a lock with an object of its own
// starts watching afresh, one with the same object goes on where the first left off.
TEST(Sperrdatei, BeobachtungGehoertIhremObjekt) {
    TTestVerzeichnis Verzeichnis;
    const std::string Pfad = Verzeichnis.Datei() + ".lock";
    SchreibeDatei(Pfad, FremdeSperre());
    TSperrbeobachtung Klasse;
    TSperrbeobachtung Andere;
    TSperrdatei Erste(Pfad, 3s, TSperrdatei::ERNEUERUNG, &Klasse);
    EXPECT_FALSE(Erste.Nimm(1500ms));
    TSperrdatei Fremde(Pfad, 3s, TSperrdatei::ERNEUERUNG, &Andere);
    EXPECT_FALSE(Fremde.Nimm(1500ms));
    TSperrdatei Zweite(Pfad, 3s, TSperrdatei::ERNEUERUNG, &Klasse);
    EXPECT_TRUE(Zweite.Nimm(10s));
}

// A change that may be cancelled waits for another computer's lock until it is cancelled,
// and leaves the file alone.
TEST(Sperrdatei, WartenLaesstSichAbbrechen) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), "Alt;1;1;1;1;14.12.2024 11:13:05\r\x01");
    SchreibeDatei(Verzeichnis.Datei() + ".lock", FremdeSperre());
    std::atomic<bool> Abbruch{false};
    std::thread Lehrerin([&] {
        std::this_thread::sleep_for(300ms);
        Abbruch = true;
    });
    try {
        ErsetzeRanglisteGesperrt(
            Verzeichnis.Datei(),
            [](std::string_view, bool) { return std::vector<std::string_view>{"Neu\r\x01"}; },
            &Abbruch);
        ADD_FAILURE() << "changed under another computer's lock";
    } catch (const TDateiFehler& Fehler) {
        EXPECT_NE(std::string(Fehler.what()).find("abgebrochen"), std::string::npos)
            << Fehler.what();
    }
    Lehrerin.join();
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), "Alt;1;1;1;1;14.12.2024 11:13:05\r\x01");
}

} // namespace
