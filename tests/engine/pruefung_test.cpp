// Judging of the answer field and scoring.

#include "testumgebung.h"

namespace fribo::test {
namespace {

// Types one answer at a time into a running exercise and compares what the engine makes of it: the
// verdict line, the points, the report text, the tree of tasks and the next task. The cases are
// rows of parameters, and each row starts a fresh engine. The draws for the following task are
// queued before the answer is confirmed, because judging poses it in the same call. Further tests
// cover results that binary numbers cannot hold exactly, and how points are rounded, added up and
// stopped at zero.
enum class TBaumErwartung { Keiner, NurFalsch, Richtig };

// One typed answer and the state expected after it. Punkte and AnzahlKorrekt are totals, but equal
// the effect of this answer because it is the first of the exercise.
struct TUrteilsfall {
    const char* Eingabe;
    const char* Label4;
    double Punkte;
    int AnzahlKorrekt;
    TBaumErwartung Baum;
    const char* Berichtzeile;
};

// Case names in test listings: the answer typed.
void PrintTo(const TUrteilsfall& Fall, std::ostream* Ausgabe) {
    *Ausgabe << "Eingabe \"" << Fall.Eingabe << '"';
}

class Urteil : public TRechentrainerTest, public ::testing::WithParamInterface<TUrteilsfall> {};

// The task 4,7 * 3 (14.100000000000001) at level 1, 10 seconds, decimal numbers: a right
// answer earns 10 points.
TEST_P(Urteil, JudgesTheFieldScoresRecordsAndPosesTheNextTask) {
    const TUrteilsfall& Fall = GetParam();
    Uebergib("Training", "Multiplikation", 1, 10, 300, true);
    Zufall.Gib(98, 45);
    Zufall.Gib(8, 1);
    Trainer.Button1Click();
    ASSERT_EQ(Fenster.Aufgabe(), "4,7 * 3");
    // The next task, (2 + 0) / 10 and 2 + 0, shown as 0,2 * 2. Without these draws the answer
    // below would fail the test.
    Zufall.Gib(98, 0);
    Zufall.Gib(8, 0);

    Antworte(Fall.Eingabe);

    EXPECT_EQ(Fenster.Label(TLabel::Label4), Fall.Label4);
    EXPECT_DOUBLE_EQ(Trainer.GibMirTraining().Punkte, Fall.Punkte);
    EXPECT_EQ(Fenster.Label(TLabel::Label6),
              FormatiereZahl(Fall.Punkte, TRegionaleEinstellungen::Deutsch()));
    EXPECT_EQ(Trainer.GibMirTraining().AnzahlKorrekt, Fall.AnzahlKorrekt);
    // The label stays empty until the first right answer; it does not show "0".
    EXPECT_EQ(Fenster.Label(TLabel::Label14),
              Fall.AnzahlKorrekt ? std::to_string(Fall.AnzahlKorrekt) : "");
    const TBinaerbaum* Baum = Trainer.GibMirAufgabe().MBaum.get();
    // An empty or unreadable answer leaves no tree at all. A readable wrong one creates the tree,
    // but the task is not found in it; a right one is found.
    switch (Fall.Baum) {
    case TBaumErwartung::Keiner:
        EXPECT_EQ(Baum, nullptr);
        break;
    case TBaumErwartung::NurFalsch:
        ASSERT_NE(Baum, nullptr);
        EXPECT_FALSE(Baum->Existiert(4.7, 3));
        break;
    case TBaumErwartung::Richtig:
        ASSERT_NE(Baum, nullptr);
        EXPECT_TRUE(Baum->Existiert(4.7, 3));
        break;
    }
    EXPECT_EQ(BerichtText(), Fall.Berichtzeile);
    EXPECT_EQ(Fenster.Eingabe, "");
    EXPECT_EQ(Fenster.Aufgabe(), "0,2 * 2");
    // Label12 counts the tasks posed, the new one included, and Label8 shows the full 10 seconds
    // for it.
    EXPECT_EQ(Fenster.Label(TLabel::Label12), "2");
    EXPECT_EQ(Fenster.Label(TLabel::Label8), "10");
}

// An empty field counts as time run out even when confirmed, while blanks are an unreadable entry.
// 14,104 is 0,004 off and still right, 14,106 is 0,006 off and wrong. The point in 14.1 is
// unreadable because German settings expect a comma. Wrong answers leave 0 points, since there is
// nothing to deduct from.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Urteil,
    ::testing::Values(
        TUrteilsfall{"", "Zeit aus, 4,7 * 3 = 14,1", 0, 0, TBaumErwartung::Keiner,
                     "4,7 * 3 = nicht gelöst: falsch, richtig ist 14,1\r"},
        TUrteilsfall{"   ", "Fehlerhafte Eingabe, 4,7 * 3 = 14,1", 0, 0, TBaumErwartung::Keiner,
                     "4,7 * 3 =    : falsch, richtig ist 14,1\r"},
        TUrteilsfall{"14,1", "Bravo, richtig!", 10, 1, TBaumErwartung::Richtig,
                     "4,7 * 3 = 14,1: richtig\r"},
        TUrteilsfall{"14,10", "Bravo, richtig!", 10, 1, TBaumErwartung::Richtig,
                     "4,7 * 3 = 14,10: falsch, richtig ist 14,1\r"},
        TUrteilsfall{"14,104", "Bravo, richtig!", 10, 1, TBaumErwartung::Richtig,
                     "4,7 * 3 = 14,104: falsch, richtig ist 14,1\r"},
        TUrteilsfall{" 14,1 ", "Bravo, richtig!", 10, 1, TBaumErwartung::Richtig,
                     "4,7 * 3 =  14,1 : falsch, richtig ist 14,1\r"},
        TUrteilsfall{"1,41e1", "Bravo, richtig!", 10, 1, TBaumErwartung::Richtig,
                     "4,7 * 3 = 1,41e1: falsch, richtig ist 14,1\r"},
        TUrteilsfall{"14,106", "Falsch, 4,7 * 3 = 14,1", 0, 0, TBaumErwartung::NurFalsch,
                     "4,7 * 3 = 14,106: falsch, richtig ist 14,1\r"},
        TUrteilsfall{"-14,1", "Falsch, 4,7 * 3 = 14,1", 0, 0, TBaumErwartung::NurFalsch,
                     "4,7 * 3 = -14,1: falsch, richtig ist 14,1\r"},
        TUrteilsfall{"14.1", "Fehlerhafte Eingabe, 4,7 * 3 = 14,1", 0, 0, TBaumErwartung::Keiner,
                     "4,7 * 3 = 14.1: falsch, richtig ist 14,1\r"},
        TUrteilsfall{"abc", "Fehlerhafte Eingabe, 4,7 * 3 = 14,1", 0, 0, TBaumErwartung::Keiner,
                     "4,7 * 3 = abc: falsch, richtig ist 14,1\r"}));

struct TGenauerFall {
    // Ends up in the test's name through the lambda below, so googletest needs it unique and made
    // of letters, digits or underscores.
    const char* Name;
    int U, V; // the draws: the operands are (2 + U) / 10 and (2 + V) / 10
    const char* Eingabe;
    const char* Label4;
    const char* Berichtzeile;
};

void PrintTo(const TGenauerFall& Fall, std::ostream* Ausgabe) {
    *Ausgabe << Fall.Name;
}

class GenauesErgebnis : public TRechentrainerTest,
                        public ::testing::WithParamInterface<TGenauerFall> {};

// Differences of one-decimal numbers are not exact in binary (44,2 - 37,3 is
// 6.900000000000006): the verdict line and the report show the result as the pupil computes it.
TEST_P(GenauesErgebnis, VerdictAndReportShowTheResultAtTheTasksDecimals) {
    const TGenauerFall& Fall = GetParam();
    Uebergib("Training", "Subtraktion", 1, 10, 300, true);
    Zufall.Gib(TSkriptZufall::BELIEBIG, Fall.U);
    Zufall.Gib(TSkriptZufall::BELIEBIG, Fall.V);
    Trainer.Button1Click();
    // Draws for the task that follows the answer; its content is not checked.
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Antworte(Fall.Eingabe);
    EXPECT_EQ(Fenster.Label(TLabel::Label4), Fall.Label4);
    EXPECT_EQ(BerichtText(), Fall.Berichtzeile);
}

// Draws 440 and 371 give 44,2 and 37,3. In the last row 98 gives 10, shown without a decimal, and
// 1 gives 0,3: the result must still keep one decimal, 9,7.
INSTANTIATE_TEST_SUITE_P(
    Faelle, GenauesErgebnis,
    ::testing::Values(
        TGenauerFall{"Falsch", 440, 371, "1", "Falsch, 44,2 - 37,3 = 6,9",
                     "44,2 - 37,3 = 1: falsch, richtig ist 6,9\r"},
        TGenauerFall{"ZeitAus", 440, 371, "", "Zeit aus, 44,2 - 37,3 = 6,9",
                     "44,2 - 37,3 = nicht gelöst: falsch, richtig ist 6,9\r"},
        TGenauerFall{"Unlesbar", 440, 371, "x", "Fehlerhafte Eingabe, 44,2 - 37,3 = 6,9",
                     "44,2 - 37,3 = x: falsch, richtig ist 6,9\r"},
        TGenauerFall{"Richtig", 440, 371, "6,9", "Bravo, richtig!", "44,2 - 37,3 = 6,9: richtig\r"},
        TGenauerFall{"AndereStellen", 98, 1, "0", "Falsch, 10 - 0,3 = 9,7",
                     "10 - 0,3 = 0: falsch, richtig ist 9,7\r"}),
    [](const ::testing::TestParamInfo<TGenauerFall>& Info) { return Info.param.Name; });

// Belohnung is what one right answer adds, Abzug what one wrong answer takes, both already rounded
// to tenths.
struct TPunktefall {
    int Level;
    int Dauer;
    bool Komma;
    double Belohnung;
    double Abzug;
};

void PrintTo(const TPunktefall& Fall, std::ostream* Ausgabe) {
    *Ausgabe << "Stufe " << Fall.Level << ", " << Fall.Dauer << " s"
             << (Fall.Komma ? ", Kommazahlen" : "");
}

class Punkte : public TRechentrainerTest, public ::testing::WithParamInterface<TPunktefall> {};

// Three right answers, then a wrong one: the deduction is what the wrong answer took.
TEST_P(Punkte, RewardAndDeductionRoundedToTenthsEachOnItsOwn) {
    const TPunktefall& Fall = GetParam();
    Uebergib("Training", "Multiplikation", Fall.Level, Fall.Dauer, 300, Fall.Komma);
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Trainer.Button1Click();
    // Three rewards come first so that the whole deduction, about twice a reward, fits into the
    // points and the stop at zero does not hide part of it.
    for (int i = 1; i <= 3; ++i) {
        // A new pair each round: a task answered right is not posed again, so a repeated pair
        // would be rejected and the engine would draw past the queue.
        Zufall.Gib(TSkriptZufall::BELIEBIG, i);
        Zufall.Gib(TSkriptZufall::BELIEBIG, i);
        Antworte(RichtigeAntwort());
        if (i == 1) {
            EXPECT_DOUBLE_EQ(Trainer.GibMirTraining().Punkte, Fall.Belohnung);
            EXPECT_EQ(Fenster.Label(TLabel::Label6),
                      FormatiereZahl(Fall.Belohnung, TRegionaleEinstellungen::Deutsch()));
        }
    }
    const double Vorher = Trainer.GibMirTraining().Punkte;
    Zufall.Gib(TSkriptZufall::BELIEBIG, 4);
    Zufall.Gib(TSkriptZufall::BELIEBIG, 4);
    // Wrong for any task here, as products of positive operands are never negative.
    Antworte("-1");
    // The points are sums of tenths held in binary, so their difference is compared with a
    // tolerance.
    EXPECT_NEAR(Vorher - Trainer.GibMirTraining().Punkte, Fall.Abzug, 1e-9);
    EXPECT_EQ(Trainer.GibMirTraining().AnzahlKorrekt, 3);
}

// The rows fit 20 * Level / Dauer for a reward, 100 * Level / Dauer with decimals, and twice that
// for a deduction. Level 1 with 16 seconds shows the separate rounding: 1.25 becomes 1.2, but the
// deduction is 2.5 and not 2 * 1.2 = 2.4.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, Punkte,
    ::testing::Values(TPunktefall{1, 30, false, 0.7, 1.3}, TPunktefall{1, 10, false, 2, 4},
                      TPunktefall{1, 16, false, 1.2, 2.5}, TPunktefall{7, 30, false, 4.7, 9.3},
                      TPunktefall{3, 15, true, 20, 40}, TPunktefall{10, 3, true, 333.3, 666.7}));

TEST_F(TRechentrainerTest, PointsAddUpInTenthsAndNeverDropBelowZero) {
    Uebergib("Training", "Multiplikation", 1, 30);
    Zufall.Gib(8, 0);
    Zufall.Gib(8, 0);
    Trainer.Button1Click();
    for (int i = 1; i <= 3; ++i) {
        Zufall.Gib(8, i);
        Zufall.Gib(8, i);
        Antworte(RichtigeAntwort());
    }
    EXPECT_EQ(Fenster.Label(TLabel::Label6), "2,1");
    EXPECT_EQ(Fenster.Label(TLabel::Label14), "3");

    // 2.1 - 1.3, then 0.8 is less than the deduction: exactly 0.
    for (int i = 0; i < 2; ++i) {
        // 9 * 9 may be queued twice because it is answered wrong and so stays open.
        Zufall.Gib(8, 7);
        Zufall.Gib(8, 7);
        Antworte("0");
    }
    EXPECT_EQ(Fenster.Label(TLabel::Label6), "0");
    // Compared exactly: the points must be set to zero, not merely come close to it.
    EXPECT_EQ(Trainer.GibMirTraining().Punkte, 0.0);
}

} // namespace
} // namespace fribo::test
