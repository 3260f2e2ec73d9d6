// The report builder: task lines, the completed result, and what is shown and saved.

#include "gemeinsam/wie_fribo.h"
#include "results/bericht.h"
#include "support/fehler.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fribo {
namespace {

using namespace testhilfen;
namespace fs = std::filesystem;

// Checks TBericht along its whole path: ErgaenzeEintrag adds one judged line per task, then
// SchreibeBericht turns the number of right answers, the mode and the points into the result,
// shows the report and, for a competition, saves the result and shows the ranking. The recording
// display keeps its calls in order, so the tests can compare both sequence and texts. MitSpeicher
// changes its own copy of the environment but stores a bare pointer, so the store must outlive the
// report built from it; the tests declare it before the report.
TErgebnisUmgebung MitSpeicher(TErgebnisUmgebung Umgebung, TErgebnisSpeicher& Speicher) {
    Umgebung.Speicher = &Speicher;
    return Umgebung;
}

TEST(TBericht, LinesJudgeByText) {
    struct TFall {
        const char* Aufgabe;
        const char* Schueler;
        const char* Loesung;
        const char* Zeile;
    };
    // The answer is compared as text, not as a number: "10,0" against "10" and " 7" against "7"
    // are wrong although the values are equal. The blank of " 7" is kept, which gives two blanks
    // after the equals sign.
    const TFall Faelle[] = {
        {"3 + 4", "7", "7", "3 + 4 = 7: richtig"},
        {"12 - 5", "8", "7", "12 - 5 = 8: falsch, richtig ist 7"},
        {"6 : 3", "nicht gelöst", "2", "6 : 3 = nicht gelöst: falsch, richtig ist 2"},
        {"7 * 8", "abc", "56", "7 * 8 = abc: falsch, richtig ist 56"},
        {"2,5 * 4", "10,0", "10", "2,5 * 4 = 10,0: falsch, richtig ist 10"},
        {"3 + 4", "7,0", "7", "3 + 4 = 7,0: falsch, richtig ist 7"},
        {"3 + 4", " 7", "7", "3 + 4 =  7: falsch, richtig ist 7"},
    };
    // One report takes all the cases, so the expected text grows with each one and the task count
    // ends at 7. Each line ends in "\r", the last one too.
    TBericht Bericht(DeutscheUmgebung(), 1, 10, "Rechnen", "Lena", false);
    std::string Erwartet;
    for (const auto& Fall : Faelle) {
        Bericht.ErgaenzeEintrag(Fall.Aufgabe, Fall.Schueler, Fall.Loesung);
        Erwartet += std::string(Fall.Zeile) + "\r";
    }
    EXPECT_EQ(Bericht.GibMirBerichtText(), Erwartet);
    EXPECT_EQ(Bericht.GibMirDatensatz().AnzahlAufgaben, 7);
}

TEST(TBericht, RateAndSuccessNumber) {
    struct TFall {
        int Aufgaben;
        int Korrekt;
        double Punkte;
        double Quote;
        const char* QuoteText;
        int Erfolgszahl;
    };
    // The rate is rounded to two decimals (2 of 3 gives 66.67) and shown without trailing zeros;
    // no tasks at all give 0 instead of a division by zero. Points exactly halfway go to the even
    // number: 12.5 becomes 12, 13.5 becomes 14, 0.5 becomes 0 and 1.5 becomes 2.
    const TFall Faelle[] = {
        {3, 2, 12.5, 66.67, "66,67 %", 12}, {3, 1, 13.5, 33.33, "33,33 %", 14},
        {8, 5, 0.0, 62.5, "62,5 %", 0},     {3, 3, 100.4, 100.0, "100 %", 100},
        {5, 0, 0.5, 0.0, "0 %", 0},         {0, 0, 1.5, 0.0, "0 %", 2},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(std::to_string(Fall.Korrekt) + " of " + std::to_string(Fall.Aufgaben));
        TAufzeichnendeAnzeige Anzeige;
        TBericht Bericht(DeutscheUmgebung("sieger.txt", &Anzeige), 5, 10, "Rechnen", "Lena", true);
        for (int i = 0; i < Fall.Aufgaben; ++i)
            Bericht.ErgaenzeEintrag("1 + 1", "2", "2");
        // The rate follows the count passed here, not the lines: every task added above is right,
        // yet 2 of 3 must still give 66.67.
        Bericht.SchreibeBericht(Fall.Korrekt, "Training", Fall.Punkte);
        EXPECT_EQ(Bericht.GibMirDatensatz().Quote, Fall.Quote);
        EXPECT_EQ(Bericht.GibMirDatensatz().Erfolgszahl, Fall.Erfolgszahl);
        ASSERT_EQ(Anzeige.Berichte.size(), 1u);
        EXPECT_EQ(Anzeige.Berichte[0].Label17, Fall.QuoteText);
        EXPECT_EQ(Anzeige.Berichte[0].Label11, std::to_string(Fall.Erfolgszahl));
    }
}

TEST(TBericht, ReportTextsShowEveryField) {
    // Semicolon and "\r" separate fields and lines in the ranking file; the report's title has to
    // keep both.
    TDatensatz Datensatz = Ergebnis("Lena;\rX", 5, 18, 1250, 85.71);
    Datensatz.AnzahlAufgaben = 21;
    Datensatz.DauerProRechnung = 12;
    Datensatz.Art = "Rechnen";
    for (const bool Komma : {true, false}) {
        Datensatz.Kommazahlen = Komma;
        const TBerichtTexte T = TBericht::ErstelleBerichtTexte(Datensatz, "3 + 4 = 7: richtig\r",
                                                               TRegionaleEinstellungen::Deutsch());
        EXPECT_EQ(T.Titel, "Erfolgsbericht von Lena;\rX"); // the name as typed
        // Decimal tasks show only as a "k" after the level.
        EXPECT_EQ(T.Label2, Komma ? "5k" : "5");
        EXPECT_EQ(T.Label4, "21");
        EXPECT_EQ(T.Label6, "Rechnen");
        EXPECT_EQ(T.Label7, "3 + 4 = 7: richtig\r");
        EXPECT_EQ(T.Label9, "18");
        EXPECT_EQ(T.Label11, "1250");
        EXPECT_EQ(T.Label15, "12");
        EXPECT_EQ(T.Label17, "85,71 %");
    }
}

TEST(TBericht, OnlyWettbewerbSavesAndThenShowsTheRanking) {
    // The mode has to match exactly: a small first letter or a trailing blank makes it an unsaved
    // run.
    for (const std::string Modus : {"Training", "wettbewerb", "Wettbewerb ", "Wettbewerb"}) {
        SCOPED_TRACE(Modus);
        TTestVerzeichnis Verzeichnis;
        TAufzeichnendeAnzeige Anzeige;
        TAusgangsspeicher Speicher(&Anzeige);
        TBericht Bericht(MitSpeicher(DeutscheUmgebung(Verzeichnis.Datei(), &Anzeige), Speicher), 4,
                         10, "Rechnen", "Lena", false);
        Bericht.ErgaenzeEintrag("3 + 4", "7", "7");
        Bericht.ErgaenzeEintrag("12 - 5", "8", "7");
        Bericht.SchreibeBericht(1, Modus, 1250.0);

        if (Modus == "Wettbewerb") {
            EXPECT_EQ(Anzeige.Aufrufe, (std::vector<std::string>{"Bericht", "Rangliste"}));
            // Fields are name, level, right answers, points, rate and stamp. One right answer of
            // two gives 50, and the stamp is the fixed time of the test environment.
            EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), "Lena;4;1;1250;50;14.12.2024 11:13:05\r\x01");
            ASSERT_EQ(Anzeige.Ranglisten.size(), 1u);
            EXPECT_EQ(Anzeige.Ranglisten[0], "1\tLena\t\t\t4\t1\t1250\t50\t14.12.2024 11:13:05\t");
        } else {
            EXPECT_EQ(Anzeige.Aufrufe, std::vector<std::string>{"Bericht"});
            // The whole folder is checked, so a leftover helper file would fail the test as well.
            EXPECT_TRUE(Eintraege(Verzeichnis.Pfad()).empty());
        }
        ASSERT_EQ(Anzeige.Berichte.size(), 1u);
        EXPECT_EQ(Anzeige.Berichte[0].Titel, "Erfolgsbericht von Lena");
        EXPECT_EQ(Anzeige.Berichte[0].Label7,
                  "3 + 4 = 7: richtig\r12 - 5 = 8: falsch, richtig ist 7\r");
    }
}

// A damaged line above the result's place, or a directory in the file's place: the report
// stays shown, the message names the file, no ranking is shown and the file stays as it was.
TEST(TBericht, SaveErrorLeavesTheReportShownAndNoRanking) {
    for (const bool Verzeichnis_statt_Datei : {false, true}) {
        SCOPED_TRACE(Verzeichnis_statt_Datei ? "directory" : "damaged line");
        TTestVerzeichnis Verzeichnis;
        // The level "x" is no number, and 9999 points put this line above the new result with its
        // 10.
        const std::string Inhalt = "Bad;x;1;9999;1;d\r\x01";
        if (Verzeichnis_statt_Datei)
            fs::create_directory(Verzeichnis.Datei());
        else
            SchreibeDatei(Verzeichnis.Datei(), Inhalt);
        TAufzeichnendeAnzeige Anzeige;
        TAusgangsspeicher Speicher(&Anzeige);
        TBericht Bericht(MitSpeicher(DeutscheUmgebung(Verzeichnis.Datei(), &Anzeige), Speicher), 4,
                         10, "Rechnen", "Lena", false);
        Bericht.ErgaenzeEintrag("3 + 4", "7", "7");
        Bericht.SchreibeBericht(1, "Wettbewerb", 10.0);
        EXPECT_EQ(Anzeige.Aufrufe, std::vector<std::string>{"Bericht"});
        ASSERT_EQ(Speicher.Meldungen.size(), 1u);
        EXPECT_NE(Speicher.Meldungen[0].find(Verzeichnis.Datei()), std::string::npos)
            << Speicher.Meldungen[0];
        // Only the damaged file has content to compare; in the other case the path is a directory.
        if (!Verzeichnis_statt_Datei) {
            EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Inhalt);
        }
    }
}

// Neither the environment nor the store gets a display here, so saving must not depend on one. One
// right answer of one gives the rate 100.
TEST(TBericht, WithoutDisplayTheResultIsStillSaved) {
    TTestVerzeichnis Verzeichnis;
    TAusgangsspeicher Speicher;
    TBericht Bericht(MitSpeicher(DeutscheUmgebung(Verzeichnis.Datei()), Speicher), 4, 10, "Rechnen",
                     "Lena", false);
    Bericht.ErgaenzeEintrag("3 + 4", "7", "7");
    Bericht.SchreibeBericht(1, "Wettbewerb", 10.0);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), "Lena;4;1;10;100;14.12.2024 11:13:05\r\x01");
}

} // namespace
} // namespace fribo
