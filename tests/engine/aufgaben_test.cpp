// Task generation: ranges, order of draws, shaping of subtraction and division, operators per
// kind, and the rejection of tasks answered right.

#include "testumgebung.h"

namespace fribo::test {
namespace {

// One scripted draw: Grenze is the bound the generator must ask for, with results from 0 to Grenze
// - 1, and Wert is the number it gets.
struct TZiehung {
    int Grenze;
    int Wert;
};

// One exercise setting with the draws of its first task, in the order they are asked for, and the
// task they must lead to. For a division Ergebnis is the quotient, which is the first operand
// drawn.
struct TGenerierungsfall {
    const char* Name;
    const char* Modus;
    const char* Art;
    int Level;
    bool Komma;
    std::vector<TZiehung> Ziehungen;
    const char* Angezeigt; // Label1, Label2, Label3
    double Ergebnis;
};

class Generierung : public TRechentrainerTest {};

TEST_F(Generierung, DrawsShapesAndShowsTheFirstTask) {
    // The smallest operand is added to each draw. At level 1 it is 2, so 3 and 7 become 5 and 9,
    // and the subtraction swaps them to 9 - 5. A division multiplies its operands and shows the
    // product: 5 and 2 become 7 and 4, shown as 28 : 4. With decimals the draw counts tenths, (45
    // + 2) / 10 = 4.7, but the second operand of a multiplication or division stays whole. Mixed
    // kinds draw the operator before the operands.
    const TGenerierungsfall Faelle[] = {
        {"subtraction is exchanged",
         "Training",
         "Subtraktion",
         1,
         false,
         {{48, 3}, {48, 7}},
         "9 - 5",
         4.0},
        {"equal operands", "Training", "Subtraktion", 1, false, {{48, 3}, {48, 3}}, "5 - 5", 0.0},
        {"division shows the product",
         "Training",
         "Division",
         1,
         false,
         {{8, 5}, {8, 2}},
         "28 : 4",
         7.0},
        {"division with decimals",
         "Training",
         "Division",
         1,
         true,
         {{98, 45}, {8, 1}},
         "14,1 : 3",
         4.7},
        {"multiplication with decimals",
         "Training",
         "Multiplikation",
         1,
         true,
         {{98, 45}, {8, 1}},
         "4,7 * 3",
         4.7 * 3},
        {"addition with decimals, bounds",
         "Training",
         "Addition",
         1,
         true,
         {{498, 0}, {498, 497}},
         "0,2 + 49,9",
         0.2 + 49.9},
        {"addition level 2",
         "Training",
         "Addition",
         2,
         false,
         {{192, 0}, {192, 191}},
         "8 + 199",
         207.0},
        {"subtraction level 3 with decimals",
         "Training",
         "Subtraktion",
         3,
         true,
         {{4473, 0}, {4473, 4472}},
         "449,9 - 2,7",
         449.9 - 2.7},
        {"multiplication level 2",
         "Training",
         "Multiplikation",
         2,
         false,
         {{10, 9}, {10, 0}},
         "19 * 10",
         190.0},
        {"division level 10 with decimals",
         "Training",
         "Division",
         10,
         true,
         {{950, 949}, {50, 49}},
         "9890,1 : 99",
         99.9},
        {"competition ignores the kind",
         "Wettbewerb",
         "Addition",
         1,
         false,
         {{4, 2}, {8, 1}, {8, 1}},
         "3 * 3",
         9.0},
        {"competition division",
         "Wettbewerb",
         "Addition",
         1,
         false,
         {{4, 3}, {8, 0}, {8, 7}},
         "18 : 9",
         2.0},
        {"Grundrechenarten",
         "Training",
         "Grundrechenarten",
         1,
         false,
         {{4, 0}, {48, 0}, {48, 1}},
         "2 + 3",
         5.0},
        {"Strichrechnung",
         "Training",
         "Strichrechnung",
         1,
         false,
         {{2, 1}, {48, 0}, {48, 1}},
         "3 - 2",
         1.0},
        {"Punktrechnung",
         "Training",
         "Punktrechnung",
         1,
         false,
         {{2, 1}, {8, 5}, {8, 2}},
         "28 : 4",
         7.0},
        {"unknown kind is Punktrechnung",
         "Training",
         "punktrechnung",
         1,
         false,
         {{2, 0}, {8, 5}, {8, 2}},
         "7 * 4",
         28.0},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        Uebergib(Fall.Modus, Fall.Art, Fall.Level, 12, 300, Fall.Komma);
        for (const auto& Z : Fall.Ziehungen)
            Zufall.Gib(Z.Grenze, Z.Wert);
        // The count runs on over all cases, so each case compares with its own starting value: one
        // Start initialises the generator exactly once.
        const int Initialisierungen = Zufall.AnzahlInitialisierungen;
        Trainer.Button1Click();
        EXPECT_EQ(Zufall.AnzahlInitialisierungen, Initialisierungen + 1);
        EXPECT_TRUE(Zufall.Ziehungen.empty());
        EXPECT_EQ(Fenster.Aufgabe(), Fall.Angezeigt);
        EXPECT_DOUBLE_EQ(Trainer.GibMirAufgabe().Ergebnis, Fall.Ergebnis);
        EXPECT_EQ(Fenster.Label(TLabel::Label12), "1");
        EXPECT_EQ(Fenster.Label(TLabel::Label8), "12");
        // Abbruch ends the exercise, and clearing the script keeps draws left by a failed case out
        // of the next one.
        Trainer.Button2Click();
        Zufall.Ziehungen.clear();
    }
}

TEST_F(Generierung, TaskAnsweredRightIsDrawnAgainOnlyToBeRejected) {
    Uebergib("Training", "Multiplikation");
    Zufall.Gib(8, 5);
    Zufall.Gib(8, 2);
    Trainer.Button1Click();
    ASSERT_EQ(Fenster.Aufgabe(), "7 * 4");

    // Right: the same pair is drawn next and rejected.
    for (int Wert : {5, 2, 0, 0})
        Zufall.Gib(8, Wert);
    Antworte("28");
    EXPECT_EQ(Fenster.Aufgabe(), "2 * 2");

    // Wrong only: the task may come again.
    Zufall.Gib(8, 0);
    Zufall.Gib(8, 0);
    Antworte("5");
    EXPECT_EQ(Fenster.Aufgabe(), "2 * 2");

    // Wrong, then right: now it is avoided, as is 7 * 4 still.
    for (int Wert : {0, 0, 5, 2, 1, 1})
        Zufall.Gib(8, Wert);
    Antworte("4");
    EXPECT_EQ(Fenster.Aufgabe(), "3 * 3");
    // Rejected draws do not count as tasks: 7 * 4, 2 * 2 twice and 3 * 3 make four.
    EXPECT_EQ(Fenster.Label(TLabel::Label12), "4");
    EXPECT_TRUE(Zufall.Ziehungen.empty());
}

TEST_F(Generierung, TimedOutAndUnreadableAnswersLeaveTheTaskOpen) {
    Uebergib("Training", "Multiplikation", 1, 3);
    Zufall.Gib(8, 5);
    Zufall.Gib(8, 2);
    Trainer.Button1Click();
    // The same operands are scripted just once more for each new task. Were 7 * 4 remembered after
    // a time-out or an unreadable answer, the generator would need further draws.
    Zufall.Gib(8, 5);
    Zufall.Gib(8, 2);
    Ticke(3);
    EXPECT_EQ(Fenster.Aufgabe(), "7 * 4");
    EXPECT_EQ(Fenster.Label(TLabel::Label12), "2");
    Zufall.Gib(8, 5);
    Zufall.Gib(8, 2);
    Antworte("x");
    EXPECT_EQ(Fenster.Aufgabe(), "7 * 4");
    EXPECT_EQ(Fenster.Label(TLabel::Label12), "3");
    EXPECT_TRUE(Zufall.Ziehungen.empty());
}

TEST_F(Generierung, SubtractionIsRememberedAsShown) {
    Uebergib("Training", "Subtraktion");
    Zufall.Gib(48, 3);
    Zufall.Gib(48, 7);
    Trainer.Button1Click();
    ASSERT_EQ(Fenster.Aufgabe(), "9 - 5");
    // Drawn the other way round it is the same task as shown.
    for (int Wert : {7, 3, 0, 0})
        Zufall.Gib(48, Wert);
    Antworte("4");
    EXPECT_EQ(Fenster.Aufgabe(), "2 - 2");
    EXPECT_TRUE(Zufall.Ziehungen.empty());
}

TEST_F(Generierung, CompetitionDrawsTheOperatorAnewAfterARejection) {
    Uebergib("Wettbewerb", "Division", 1, 30, 120);
    // Naming TZiehung in the first element lets the compiler deduce the list's type; the plain
    // pairs after it are converted to it.
    for (auto [Grenze, Wert] : {TZiehung{4, 2}, {8, 5}, {8, 2}})
        Zufall.Gib(Grenze, Wert);
    Trainer.Button1Click();
    ASSERT_EQ(Fenster.Aufgabe(), "7 * 4");
    // After 7 * 4 is rejected, a new operator is drawn as well, here 0 for addition, and the
    // bounds change from 8 to 48. The operands are 7 and 4 once more, but 7 + 4 is a different
    // task and is accepted.
    for (auto [Grenze, Wert] : {TZiehung{4, 2}, {8, 5}, {8, 2}, {4, 0}, {48, 5}, {48, 2}})
        Zufall.Gib(Grenze, Wert);
    Antworte("28");
    EXPECT_EQ(Fenster.Aufgabe(), "7 + 4");
    EXPECT_TRUE(Zufall.Ziehungen.empty());
}

// 0.7 * 3 and 0.3 * 7 are different doubles with the same hundredths; the task tree finds
// only the first of the two dividends, yet the second task must not come again once solved.
TEST_F(Generierung, SolvedDivisionWithSameDividendAtHundredthsIsNotPosedAgain) {
    Uebergib("Training", "Division", 1, 30, 300, true);
    // 5 gives (5 + 2) / 10 = 0.7 and 1 gives 3, so the dividend is 2.1. The next pair gives 0.3
    // and 7 with the same dividend on screen, but another divisor, and must be posed.
    Zufall.Gib(98, 5);
    Zufall.Gib(8, 1);
    Trainer.Button1Click();
    ASSERT_EQ(Fenster.Aufgabe(), "2,1 : 3");
    Zufall.Gib(98, 1);
    Zufall.Gib(8, 5);
    Antworte("0,7");
    ASSERT_EQ(Fenster.Aufgabe(), "2,1 : 7");
    // The first pair brings back 2,1 : 7, which has just been solved and must be rejected. The
    // second gives 0.2 and 2, shown as 0,4 : 2.
    for (auto [Grenze, Wert] : {TZiehung{98, 1}, {8, 5}, {98, 0}, {8, 0}})
        Zufall.Gib(Grenze, Wert);
    Antworte("0,3");
    EXPECT_EQ(Fenster.Aufgabe(), "0,4 : 2");
    EXPECT_EQ(Trainer.GibMirTraining().AnzahlKorrekt, 2);
    EXPECT_TRUE(Zufall.Ziehungen.empty());
}

} // namespace
} // namespace fribo::test
