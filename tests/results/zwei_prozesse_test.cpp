// Two processes saving into one ranking file at once lose no result.

#include "results/rangliste.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <tuple>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace fribo {
namespace {

using namespace testhilfen;

// Starts the helper with file, count and tag in the order its main expects, and returns its
// process id, or -1 if it could not be started. The caller has to wait for the process.
pid_t StarteHelfer(const std::string& Datei, int Anzahl, const std::string& Kennung) {
    std::string Programm = FRIBO_SPEICHER_HELFER;
    std::string AnzahlText = std::to_string(Anzahl);
    // The argument list must end in a null pointer. The casts are needed because posix_spawn takes
    // non-const strings; it does not change them.
    char* Argumente[] = {Programm.data(), const_cast<char*>(Datei.c_str()), AnzahlText.data(),
                         const_cast<char*>(Kennung.c_str()), nullptr};
    pid_t Prozess = -1;
    if (::posix_spawn(&Prozess, Programm.c_str(), nullptr, nullptr, Argumente, environ) != 0)
        return -1;
    return Prozess;
}

TEST(RanglisteZweiProzesse, NoResultIsLost) {
    constexpr int ANZAHL = 200;
    TTestVerzeichnis Verzeichnis;
    // Both run before either is waited for, otherwise their saves would not overlap.
    const pid_t A = StarteHelfer(Verzeichnis.Datei(), ANZAHL, "A");
    const pid_t B = StarteHelfer(Verzeichnis.Datei(), ANZAHL, "B");
    ASSERT_GT(A, 0);
    ASSERT_GT(B, 0);
    for (const pid_t Prozess : {A, B}) {
        int Status = 0;
        ASSERT_EQ(::waitpid(Prozess, &Status, 0), Prozess);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
    }

    const std::string Inhalt = LiesDatei(Verzeichnis.Datei());
    ASSERT_FALSE(Inhalt.empty());
    EXPECT_EQ(Inhalt.back(), '\x01');
    TRangliste Rangliste(DeutscheUmgebung());
    std::set<std::string> Namen;
    int Zeilen = 0;
    // Starts above every key the helper writes, so the first row passes.
    std::tuple<int, double, int> Vorige{INT32_MAX, 1e9, INT32_MAX};
    std::size_t Anfang = 0;
    for (std::size_t Ende; (Ende = Inhalt.find('\r', Anfang)) != std::string::npos;
         Anfang = Ende + 1) {
        const TDatensatz D = Rangliste.StringToRecord(Inhalt.substr(Anfang, Ende - Anfang + 1));
        ++Zeilen;
        Namen.insert(D.Teilnehmer);
        // Rows must fall by score, then quota, then number right. Equal keys are allowed and do
        // occur, as result i has the same values in both processes.
        const std::tuple<int, double, int> Schluessel{D.Erfolgszahl, D.Quote, D.AnzahlRichtige};
        EXPECT_LE(Schluessel, Vorige) << "line " << Zeilen << " out of order";
        Vorige = Schluessel;
    }
    // After the last carriage return just the end marker is left.
    EXPECT_EQ(Anfang, Inhalt.size() - 1);
    // Rows and distinct names must both be 400: a lost result lowers both, while one saved twice
    // raises the row count alone.
    EXPECT_EQ(Zeilen, 2 * ANZAHL);
    EXPECT_EQ(Namen.size(), 2u * ANZAHL);
    for (int i = 0; i < ANZAHL; ++i) {
        EXPECT_TRUE(Namen.count("A-" + std::to_string(i))) << i;
        EXPECT_TRUE(Namen.count("B-" + std::to_string(i))) << i;
    }
    // Neither a lock file nor a temporary file may be left behind.
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
}

} // namespace
} // namespace fribo
