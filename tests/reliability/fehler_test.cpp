// A save that cannot write: a full disk (the file size limit stops the new content midway)
// and a directory that takes no new files. The old file stays byte for byte, the error names
// the file, and nothing is left behind.

#include "gemeinsam.h"
#include "gemeinsam/kindprozess.h"
#include "gemeinsam/schreibschutz.h"
#include "gemeinsam/wie_fribo.h"

#include "results/rangliste.h"
#include "support/fehler.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace fribo;
using namespace fribo::zuverlaessigkeit;
using testhilfen::KannAnlegen;
using testhilfen::TUnveraenderlich;

// What a save in a child process ended with: its error message, or why there is none.
struct TAusgang {
    bool DateiFehler = false;
    std::string Meldung;
};

// Saves one result in a child process whose files cannot grow beyond Grenze bytes, as on a
// full disk.
TAusgang SpeichereMitGrenze(const std::string& Pfad, rlim_t Grenze) {
    const std::string Antwort = testhilfen::ImKindprozess(
        [&]() -> std::string {
            try {
                SpeichereWieFribo(TRangliste(DeutscheUmgebung(Pfad)), Ergebnis(7, 1));
                return "Gthe save succeeded";
            } catch (const TDateiFehler& Fehler) {
                return std::string("D") + Fehler.what();
            } catch (const std::exception& Fehler) {
                return std::string("Xother exception: ") + Fehler.what();
            }
        },
        Grenze);
    if (Antwort.empty())
        return {false, "the child ended without an answer"};
    return {Antwort[0] == 'D', Antwort.substr(1)};
}

std::string AlteRangliste() {
    const TRangliste Rangliste(DeutscheUmgebung("sieger.txt"));
    std::string Inhalt;
    for (int i = 0; i < 40; ++i)
        Inhalt = Rangliste.ErgaenzeDatensatzInRangliste(Ergebnis(3, i), Inhalt);
    return Inhalt;
}

void SchreibeDatei(const std::filesystem::path& Pfad, const std::string& Inhalt) {
    std::ofstream Datei(Pfad, std::ios::binary);
    Datei << Inhalt;
}

TEST(VolleFestplatte, AlteDateiBleibtUndMeldungNenntSie) {
    const std::string Alt = AlteRangliste();
    const std::size_t NeueGroesse = TRangliste(DeutscheUmgebung("sieger.txt"))
                                        .ErgaenzeDatensatzInRangliste(Ergebnis(7, 1), Alt)
                                        .size();
    // Nothing can be written; the lock file breaks off; the new file breaks off at the start,
    // in the middle and one byte before its end.
    const std::vector<rlim_t> Grenzen{0, 10, 1000, Alt.size() / 2, Alt.size(), NeueGroesse - 1};
    for (const rlim_t Grenze : Grenzen) {
        SCOPED_TRACE("file size limit " + std::to_string(Grenze));
        QTemporaryDir Ordner;
        ASSERT_TRUE(Ordner.isValid());
        const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
        const std::string Pfad = (Verzeichnis / "sieger.txt").string();
        SchreibeDatei(Pfad, Alt);

        const TAusgang Ausgang = SpeichereMitGrenze(Pfad, Grenze);
        EXPECT_TRUE(Ausgang.DateiFehler) << Ausgang.Meldung;
        EXPECT_NE(Ausgang.Meldung.find(Pfad), std::string::npos) << Ausgang.Meldung;
        EXPECT_EQ(Ausgang.Meldung.find("Unknown error"), std::string::npos) << Ausgang.Meldung;
        EXPECT_EQ(LiesDatei(Pfad), Alt);
        EXPECT_EQ(Eintraege(Verzeichnis), std::vector<std::string>{"sieger.txt"});

        // Room again: the next save goes through.
        ASSERT_NO_THROW(SpeichereWieFribo(TRangliste(DeutscheUmgebung(Pfad)), Ergebnis(7, 2)));
        EXPECT_EQ(Zeilen(LiesDatei(Pfad)).size(), Zeilen(Alt).size() + 1);
    }
}

TEST(SchreibgeschuetztesVerzeichnis, AlteDateiBleibtUndMeldungNenntSie) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
    const std::string Pfad = (Verzeichnis / "sieger.txt").string();
    const std::string Alt = AlteRangliste();
    SchreibeDatei(Pfad, Alt);

    std::filesystem::permissions(Verzeichnis, std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_exec);
    std::optional<TUnveraenderlich> Sperre;
    if (KannAnlegen(Verzeichnis)) {
        // Running as root: the permission bits do not stop writes.
        Sperre.emplace(Verzeichnis);
        if (!Sperre->Wirksam() || KannAnlegen(Verzeichnis)) {
            Sperre.reset();
            std::filesystem::permissions(Verzeichnis, std::filesystem::perms::owner_all);
            GTEST_SKIP() << "the directory cannot be made read-only: the test runs with rights "
                            "that pass over permission bits, and the file system refuses the "
                            "immutable flag";
        }
    }

    try {
        SpeichereWieFribo(TRangliste(DeutscheUmgebung(Pfad)), Ergebnis(7, 1));
        ADD_FAILURE() << "the save into a read-only directory succeeded";
    } catch (const TDateiFehler& Fehler) {
        EXPECT_NE(std::string(Fehler.what()).find(Pfad), std::string::npos) << Fehler.what();
    }
    Sperre.reset();
    std::filesystem::permissions(Verzeichnis, std::filesystem::perms::owner_all);
    EXPECT_EQ(LiesDatei(Pfad), Alt);
    EXPECT_EQ(Eintraege(Verzeichnis), std::vector<std::string>{"sieger.txt"});
}

TEST(VerzeichnisIstDatei, MeldungNenntDateiUndNichtsEntsteht) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
    SchreibeDatei(Verzeichnis / "kein_verzeichnis", "Inhalt");
    const std::string Pfad = (Verzeichnis / "kein_verzeichnis" / "sieger.txt").string();

    try {
        SpeichereWieFribo(TRangliste(DeutscheUmgebung(Pfad)), Ergebnis(7, 1));
        ADD_FAILURE() << "the save below a regular file succeeded";
    } catch (const TDateiFehler& Fehler) {
        EXPECT_NE(std::string(Fehler.what()).find(Pfad), std::string::npos) << Fehler.what();
    }
    EXPECT_EQ(LiesDatei(Verzeichnis / "kein_verzeichnis"), "Inhalt");
    EXPECT_EQ(Eintraege(Verzeichnis), std::vector<std::string>{"kein_verzeichnis"});
}

} // namespace
