// The class folder's files as a hostile pupil leaves them: another account's link in place of
// the file, a FIFO, a device behind an own link, a file above the cap, a file-size limit. Each
// case checks that nothing outside the folder changed, that nothing hangs and that the message
// names the file.

#include "ablage/datei.h"
#include "ablage/system.h"
#include "gemeinsam/kindprozess.h"
#include "support/fehler.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace fribo;
namespace fs = std::filesystem;

const TDateiart ART{"Die Testdatei", '\n', {}};
const std::string ALT = "Lena;4\nTim;3\n";
const std::string NEU_ZEILE = "Ida;2\n";
constexpr uid_t FREMDER = 65534; // nobody

std::string Lies(const fs::path& Pfad) {
    std::ifstream Datei(Pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(Datei), {}};
}

void Schreibe(const fs::path& Pfad, const std::string& Inhalt) {
    std::ofstream(Pfad, std::ios::binary) << Inhalt;
}

std::vector<std::string> Eintraege(const fs::path& Ordner) {
    std::vector<std::string> Namen;
    for (const auto& Eintrag : fs::directory_iterator(Ordner))
        Namen.push_back(Eintrag.path().filename().string());
    std::sort(Namen.begin(), Namen.end());
    return Namen;
}

// What a call beside the test came to: its result or the message it threw.
struct TAusgang {
    bool Zurueck = false; // false: it did not return within the limit
    bool Geworfen = false;
    std::string Text; // the content read, or the message
};

// Runs Tun on a thread of its own and waits for it with a generous limit: a call that hangs
// fails the test instead of hanging it, and is left behind (it holds only copies).
TAusgang OhneHaengen(std::function<std::string()> Tun) {
    std::packaged_task<TAusgang()> Aufgabe([Tun = std::move(Tun)] {
        TAusgang Ausgang;
        Ausgang.Zurueck = true;
        try {
            Ausgang.Text = Tun();
        } catch (const TDateiFehler& Fehler) {
            Ausgang.Geworfen = true;
            Ausgang.Text = Fehler.what();
        }
        return Ausgang;
    });
    std::future<TAusgang> Ergebnis = Aufgabe.get_future();
    std::thread(std::move(Aufgabe)).detach();
    if (Ergebnis.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return {};
    return Ergebnis.get();
}

class TOrdner : public ::testing::Test {
protected:
    void SetUp() override {
        char Muster[] = "/tmp/fribo-ablage-XXXXXX";
        ASSERT_NE(::mkdtemp(Muster), nullptr);
        Wurzel = Muster;
        // The class folder, writable by every pupil, and a teacher's folder beside it.
        Klasse = Wurzel / "klasse";
        Aussen = Wurzel / "lehrer";
        fs::create_directory(Klasse);
        fs::create_directory(Aussen);
        ::chmod(Klasse.c_str(), 02777);
        Datei = (Klasse / "sieger.txt").string();
    }
    void TearDown() override {
        std::error_code Fehler;
        fs::remove_all(Wurzel, Fehler);
    }
    fs::path Wurzel, Klasse, Aussen;
    std::string Datei;
};

// One thing a pupil put in place of the file.
struct TFall {
    const char* Name;
    bool BrauchtRoot;
    // Puts it at Datei; returns the file outside the folder that must stay as it was (empty:
    // none).
    std::function<fs::path(const fs::path& Datei, const fs::path& Aussen)> Lege;
    // Empty: the file is read and replaced through it; else what the refusal says.
    const char* Meldung;
};

// Table cases print as their names in test listings.
void PrintTo(const TFall& Fall, std::ostream* Aus) {
    *Aus << Fall.Name;
}

fs::path Geheimnis(const fs::path& Aussen) {
    const fs::path Schluessel = Aussen / "id_ed25519";
    Schreibe(Schluessel, "-----BEGIN OPENSSH PRIVATE KEY-----\n" + ALT);
    ::chmod(Schluessel.c_str(), 0600);
    return Schluessel;
}

const TFall FAELLE[] = {
    {"FremdeVerknuepfung", true,
     [](const fs::path& Datei, const fs::path& Aussen) {
         const fs::path Ziel = Geheimnis(Aussen);
         fs::create_symlink(Ziel, Datei);
         EXPECT_EQ(::lchown(Datei.c_str(), FREMDER, FREMDER), 0);
         return Ziel;
     },
     "ist eine Verknüpfung eines anderen Benutzers; Fribo folgt ihr nicht."},
    {"FremdeVerknuepfungAufNichts", true,
     [](const fs::path& Datei, const fs::path& Aussen) {
         fs::create_symlink(Aussen / "gibt-es-nicht", Datei);
         EXPECT_EQ(::lchown(Datei.c_str(), FREMDER, FREMDER), 0);
         return fs::path();
     },
     "ist eine Verknüpfung eines anderen Benutzers; Fribo folgt ihr nicht."},
    {"EigeneVerknuepfung", false,
     [](const fs::path& Datei, const fs::path& Aussen) {
         Schreibe(Aussen / "rangliste.txt", ALT);
         fs::create_symlink("../lehrer/rangliste.txt", Datei);
         return fs::path();
     },
     nullptr},
    {"Fifo", false,
     [](const fs::path& Datei, const fs::path&) {
         EXPECT_EQ(::mkfifo(Datei.c_str(), 0666), 0);
         return fs::path();
     },
     "ist keine gewöhnliche Datei, sondern eine benannte Pipe; Fribo öffnet sie nicht."},
    {"GeraetHinterEigenerVerknuepfung", false,
     [](const fs::path& Datei, const fs::path&) {
         fs::create_symlink("/dev/zero", Datei);
         return fs::path();
     },
     "ist keine gewöhnliche Datei, sondern ein Gerät; Fribo öffnet sie nicht."},
};

class TFremdes : public TOrdner, public ::testing::WithParamInterface<TFall> {};

TEST_P(TFremdes, LesenUndErsetzenFolgenNurEigenem) {
    const TFall& Fall = GetParam();
    if (Fall.BrauchtRoot && ::geteuid() != 0)
        GTEST_SKIP() << "another account's link needs root to be made";
    const fs::path Aussen = Fall.Lege(Datei, this->Aussen);
    const std::string Vorher = Aussen.empty() ? std::string() : Lies(Aussen);
    const std::string Pfad = Datei;

    const TAusgang Gelesen = OhneHaengen([Pfad] {
        bool Vorhanden = false;
        return LiesDatei(Pfad, ART, Vorhanden);
    });
    const TAusgang Ersetzt = OhneHaengen([Pfad] {
        ErsetzeDateiGesperrt(Pfad, ART, [](std::string_view, bool) {
            return std::vector<std::string_view>{ALT, NEU_ZEILE};
        });
        return std::string();
    });
    const TAusgang Direkt = OhneHaengen([Pfad] {
        const std::string_view Stueck = "neu\n";
        SchreibeDateiSicher(Pfad, std::span(&Stueck, 1), ART.Bezeichnung);
        return std::string();
    });
    std::string Klein;
    const bool KleinGelesen = ablagesystem::LiesKlein(Pfad, Klein);

    ASSERT_TRUE(Gelesen.Zurueck) << "reading hangs";
    ASSERT_TRUE(Ersetzt.Zurueck) << "replacing hangs";
    ASSERT_TRUE(Direkt.Zurueck) << "the atomic save hangs";
    if (!Fall.Meldung) {
        EXPECT_FALSE(Gelesen.Geworfen) << Gelesen.Text;
        EXPECT_EQ(Gelesen.Text, ALT);
        EXPECT_FALSE(Ersetzt.Geworfen) << Ersetzt.Text;
        EXPECT_FALSE(Direkt.Geworfen) << Direkt.Text;
        // Written where the own link leads; the link stays.
        EXPECT_TRUE(fs::is_symlink(Datei));
        EXPECT_EQ(Lies(this->Aussen / "rangliste.txt"), "neu\n");
        EXPECT_TRUE(KleinGelesen);
        return;
    }
    const std::string Erwartet = "Die Testdatei \"" + Pfad + "\" " + Fall.Meldung;
    EXPECT_TRUE(Gelesen.Geworfen);
    EXPECT_EQ(Gelesen.Text, Erwartet);
    EXPECT_TRUE(Ersetzt.Geworfen);
    EXPECT_EQ(Ersetzt.Text, Erwartet);
    EXPECT_TRUE(Direkt.Geworfen);
    EXPECT_EQ(Direkt.Text, Erwartet);
    EXPECT_FALSE(KleinGelesen);
    if (!Aussen.empty()) {
        EXPECT_EQ(Lies(Aussen), Vorher) << "the file outside the folder changed";
        EXPECT_EQ(fs::status(Aussen).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    // The planted thing stays as it was, and nothing was made beside it (no lock file).
    EXPECT_EQ(Eintraege(Klasse), std::vector<std::string>{"sieger.txt"});
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(Datei)));
}

INSTANTIATE_TEST_SUITE_P(Klassenordner, TFremdes, ::testing::ValuesIn(FAELLE),
                         [](const ::testing::TestParamInfo<TFall>& Info) {
                             return std::string(Info.param.Name);
                         });

// An own link whose target is missing reads as no file, and a save makes the file where the
// link leads.
TEST_F(TOrdner, EigeneVerknuepfungAufNichtsIstKeineDatei) {
    fs::create_symlink("../lehrer/rangliste.txt", Datei);
    bool Vorhanden = true;
    EXPECT_EQ(LiesDatei(Datei, ART, Vorhanden), "");
    EXPECT_FALSE(Vorhanden);
    ErsetzeDateiGesperrt(Datei, ART, [](std::string_view, bool Da) {
        EXPECT_FALSE(Da);
        return std::vector<std::string_view>{NEU_ZEILE};
    });
    EXPECT_TRUE(fs::is_symlink(Datei));
    EXPECT_EQ(Lies(Aussen / "rangliste.txt"), NEU_ZEILE);
}

// The identity of another user's link is the link's own, so the link is watched and not what
// it points to; an own link gives its target's.
TEST_F(TOrdner, KennungFolgtNurEigenerVerknuepfung) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another account's link needs root to be made";
    const fs::path Ziel = Geheimnis(Aussen);
    fs::create_symlink(Ziel, Datei);
    struct stat Verknuepfung {};
    struct stat Dahinter {};
    ASSERT_EQ(::lstat(Datei.c_str(), &Verknuepfung), 0);
    ASSERT_EQ(::stat(Datei.c_str(), &Dahinter), 0);
    TDateikennung Eigen;
    ASSERT_TRUE(LiesKennung(Datei, Eigen));
    EXPECT_EQ(Eigen.Inode, Dahinter.st_ino);
    ASSERT_EQ(::lchown(Datei.c_str(), FREMDER, FREMDER), 0);
    TDateikennung Fremd;
    ASSERT_TRUE(LiesKennung(Datei, Fremd));
    EXPECT_EQ(Fremd.Inode, Verknuepfung.st_ino);
}

// A sparse file above the cap is refused before anything is allocated: the child may not
// allocate even half the cap.
TEST_F(TOrdner, DateiUeberDerGrenzeWirdOhneSpeicherAbgelehnt) {
    {
        const int Handle = ::open(Datei.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(Handle, 0);
        ASSERT_EQ(::ftruncate(Handle, static_cast<off_t>(GROESSTE_DATEI + 1)), 0);
        ::close(Handle);
    }
    const std::string Pfad = Datei;
    const std::string Antwort = testhilfen::ImKindprozess([Pfad] {
    // AddressSanitizer reserves terabytes of address space for itself: under it the
    // refusal is checked without the limit, which the ordinary build tests.
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit Speicher{GROESSTE_DATEI / 2, GROESSTE_DATEI / 2};
        if (::setrlimit(RLIMIT_AS, &Speicher) != 0)
            return std::string("setrlimit");
#endif
        std::string Meldungen;
        try {
            bool Vorhanden = false;
            LiesDatei(Pfad, ART, Vorhanden);
            Meldungen += "gelesen";
        } catch (const TDateiFehler& Fehler) {
            Meldungen += Fehler.what();
        } catch (const std::bad_alloc&) {
            Meldungen += "bad_alloc";
        }
        Meldungen += '|';
        try {
            ErsetzeDateiGesperrt(Pfad, ART, [](std::string_view, bool) {
                return std::vector<std::string_view>{NEU_ZEILE};
            });
            Meldungen += "ersetzt";
        } catch (const TDateiFehler& Fehler) {
            Meldungen += Fehler.what();
        } catch (const std::bad_alloc&) {
            Meldungen += "bad_alloc";
        }
        return Meldungen;
    });
    const std::string Meldung =
        "Die Testdatei \"" + Pfad + "\" ist größer als 1 GiB; so große Dateien liest Fribo nicht.";
    EXPECT_EQ(Antwort, Meldung + '|' + Meldung);
    EXPECT_EQ(fs::file_size(Datei), GROESSTE_DATEI + 1);
    EXPECT_EQ(Eintraege(Klasse), std::vector<std::string>{"sieger.txt"});
}

// A write beyond a file-size limit, with the signal left at its default until the layer's
// own call ignores it: the full disk's message, the file as it was, no temporary file and no
// lock file left.
TEST_F(TOrdner, DateigrenzeGibtMeldungDerVollenPlatte) {
    const std::string Vorher(5000, 'x');
    Schreibe(Datei, Vorher + "\n");
    const std::string Pfad = Datei;
    const std::string Antwort = testhilfen::ImKindprozess(
        [Pfad] {
            std::signal(SIGXFSZ, SIG_DFL);
            IgnoriereDateigroessenSignal();
            try {
                ErsetzeDateiGesperrt(Pfad, ART, [](std::string_view Inhalt, bool) {
                    return std::vector<std::string_view>{Inhalt, NEU_ZEILE};
                });
                return std::string("ersetzt");
            } catch (const TDateiFehler& Fehler) {
                return std::string(Fehler.what());
            }
        },
        4096);
    EXPECT_EQ(Antwort, "Die Testdatei \"" + Pfad + "\" konnte nicht geschrieben werden: " +
                           qt_error_string(ENOSPC).toStdString());
    EXPECT_EQ(Lies(Datei), Vorher + "\n");
    EXPECT_EQ(Eintraege(Klasse), std::vector<std::string>{"sieger.txt"});
}

// The replaced file keeps its own permission bits whatever the umask: a save under umask 077
// must not make the class's file unreadable for the others, nor one under 000 widen it.
struct TRechteFall {
    const char* Name;
    mode_t Umask;
    fs::perms Vorher;
};

void PrintTo(const TRechteFall& Fall, std::ostream* Aus) {
    *Aus << Fall.Name;
}

class TRechte : public TOrdner, public ::testing::WithParamInterface<TRechteFall> {};

TEST_P(TRechte, ErsetzteDateiBehaeltIhreRechte) {
    Schreibe(Datei, ALT);
    fs::permissions(Datei, GetParam().Vorher);
    const mode_t Alt = ::umask(GetParam().Umask);
    const std::string_view Stueck = NEU_ZEILE;
    EXPECT_NO_THROW(SchreibeDateiSicher(Datei, std::span(&Stueck, 1), ART.Bezeichnung));
    ::umask(Alt);
    EXPECT_EQ(Lies(Datei), NEU_ZEILE);
    EXPECT_EQ(fs::status(Datei).permissions(), GetParam().Vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Umask, TRechte,
    ::testing::Values(TRechteFall{"Umask077", 077,
                                  fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::group_write |
                                      fs::perms::others_read},
                      TRechteFall{"Umask000", 0, fs::perms::owner_read | fs::perms::owner_write}),
    [](const ::testing::TestParamInfo<TRechteFall>& Info) { return std::string(Info.param.Name); });

// A replace stopped right before the rename leaves the old file and no temporary file.
TEST_F(TOrdner, AbgebrochenesErsetzenLaesstNichtsZurueck) {
    Schreibe(Datei, ALT);
    const std::string_view Stueck = NEU_ZEILE;
    EXPECT_THROW(SchreibeDateiSicher(Datei, std::span(&Stueck, 1), ART.Bezeichnung,
                                     [] { throw TDateiFehler("abgebrochen"); }),
                 TDateiFehler);
    EXPECT_EQ(Lies(Datei), ALT);
    EXPECT_EQ(Eintraege(Klasse), std::vector<std::string>{"sieger.txt"});
}

} // namespace
