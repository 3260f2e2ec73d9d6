// The task record's folder: file names per computer and day, and reading a class's files.

#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

using namespace fribo;
using namespace fribo::testhilfen;

// Checks how a computer name, a day and a ranking file's path become the path of a task record,
// and how a class's records are read back as one text. The first test compares strings and creates
// no files. The second fills a folder in a test directory, reads it through LiesKlassenprotokoll
// and hands the joined content to LiesAufgabenprotokoll, so choosing files and parsing lines are
// checked together.
TEST(Aufgabenordner, DateinameJeRechnerUndTag) {
    const struct {
        const char* Rechner;
        const char* Erwartet;
    } Faelle[] = {
        {"raum12-pc07", "raum12-pc07"},
        {"PC 07.schule.local", "PC_07_schule_local"},
        {"../../etc", "______etc"},
        {"Rechner-ä", "Rechner-__"},
        {"", "Rechner"},
        {"...", "Rechner"},
    };
    // Replacement goes byte by byte: ä is two bytes in UTF-8 and gives two underscores. A name of
    // dots alone falls back to "Rechner", as an empty one does.
    for (const auto& Fall : Faelle)
        EXPECT_EQ(RechnerImDateinamen(Fall.Rechner), Fall.Erwartet) << Fall.Rechner;
    EXPECT_EQ(RechnerImDateinamen(std::string(100, 'x')).size(), 63u);
    EXPECT_EQ(AufgabendateiFuer("/k/4a/sieger.txt", "pc1", "2027-01-02"),
              "/k/4a/aufgaben/pc1-2027-01-02.csv");
    // An archive of a closed year reads the record that was moved beside it.
    EXPECT_EQ(AufgabenordnerVon("/k/4a/sieger-2025-26.txt"), "/k/4a/aufgaben-2025-26");
    EXPECT_EQ(AufgabenordnerVon("/k/4a/sieger-2025-26-2.txt"), "/k/4a/aufgaben-2025-26-2");
    // A single year is no closed school year, so this path gets the ordinary folder.
    EXPECT_EQ(AufgabenordnerVon("/k/4a/sieger-2025.txt"), "/k/4a/aufgaben");
}

TEST(Aufgabenordner, LiestAlleDateienUndNenntDieUnlesbaren) {
    TTestVerzeichnis Verzeichnis;
    const std::string Rangliste = (Verzeichnis.Pfad() / "sieger.txt").string();
    EXPECT_EQ(LiesKlassenprotokoll(Rangliste).Dateien, 0u); // no folder yet

    const std::filesystem::path Ordner = AufgabenordnerVon(Rangliste);
    std::filesystem::create_directory(Ordner);
    const TUebungsangaben Uebung{"Lena", "02.01.2027 10:00:00", 1, 10, false};
    const TAufgabenEintrag Aufgabe{"*", "7", "8", "54", TUrteil::Falsch, 2100};
    // The second file's last line has no line end; the next file's line must stay whole.
    std::string Ohne = std::string(AUFGABEN_KOPFZEILE) + FormatiereAufgaben(Uebung, {Aufgabe});
    // Cuts the final "\r\n", so the text ends in the digits 2100.
    Ohne.resize(Ohne.size() - 2);
    SchreibeDatei((Ordner / "pc1-2027-01-02.csv").string(),
                  std::string(AUFGABEN_KOPFZEILE) + FormatiereAufgaben(Uebung, {Aufgabe}));
    SchreibeDatei((Ordner / "pc2-2027-01-02.csv").string(), Ohne);
    SchreibeDatei((Ordner / "pc3-2027-01-02.csv").string(),
                  std::string(AUFGABEN_KOPFZEILE) + FormatiereAufgaben(Uebung, {Aufgabe}));
    SchreibeDatei((Ordner / "notiz.txt").string(), "kein Protokoll\n");
    SchreibeDatei((Ordner / "pc1-2027-01-02.csv.lock").string(), "Sperre\n");
    // The name passes as a record, but opening a FIFO to read can block until a writer comes.
    ASSERT_EQ(::mkfifo((Ordner / "fifo.csv").c_str(), 0644), 0);

    const TKlassenprotokoll Protokoll = LiesKlassenprotokoll(Rangliste);
    // The note and the lock file are passed over without a message; only the FIFO earns one.
    EXPECT_EQ(Protokoll.Dateien, 3u);
    ASSERT_EQ(Protokoll.Meldungen.size(), 1u);
    EXPECT_NE(Protokoll.Meldungen[0].find("fifo.csv"), std::string::npos) << Protokoll.Meldungen[0];
    const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Protokoll.Inhalt);
    EXPECT_EQ(Gelesen.Beschaedigt, 0u);
    ASSERT_EQ(Gelesen.Zeilen.size(), 3u);
    for (const TAufgabenZeile& Zeile : Gelesen.Zeilen)
        EXPECT_EQ(Zeile.Aufgabe, Aufgabe);
}
