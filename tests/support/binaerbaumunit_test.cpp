/*
 * Checks a two-level search tree that records answered tasks: the first operand picks a node,
 * whose own subtree holds the second operands with their answers. Insertion orders the first
 * operands by their exact values, while the search accepts a match at rounded hundredths. A task
 * therefore exists once a right answer to it lies where the search gets to.
 */
#include "support/binaerbaumunit.h"

#include <gtest/gtest.h>

namespace fribo {
namespace {

using binaerbaum_intern::Gleich;

TEST(Gleich, ComparesAtRoundedHundredths) {
    struct {
        double A, B;
        bool Erwartet;
    } const Faelle[] = {
        {0.1 + 0.2, 0.3, true}, {1.004, 1.0, true},     {1.006, 1.0, false},
        {0.0149, 0.0151, false}, {0.015, 0.025, true},  {0.025, 0.02, true},
        {-0.005, 0.0, true},    {2.1, 0.7 * 3, true},   {1e9, 1e9 + 0.01, false},
        {3e7, 3e7, true}, // hundredfold beyond the 32-bit range
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(testing::Message() << Fall.A << " vs " << Fall.B);
        EXPECT_EQ(Gleich(Fall.A, Fall.B), Fall.Erwartet);
    }
}

TEST(Binaerbaum, OnlyARightAnswerMakesATaskExist) {
    TBinaerbaum Baum(9, 5, false);
    EXPECT_FALSE(Baum.Existiert(9, 5)) << "answered wrong only";

    Baum.FuegeZahlEin(9, 5, true);
    EXPECT_TRUE(Baum.Existiert(9, 5)) << "wrong, then right";

    TBinaerbaum Umgekehrt(9, 5, true);
    Umgekehrt.FuegeZahlEin(9, 5, false);
    EXPECT_TRUE(Umgekehrt.Existiert(9, 5)) << "right, then wrong";
    // The order of the operands counts: 9 and 5 is another task than 5 and 9.
    EXPECT_FALSE(Umgekehrt.Existiert(5, 9));
    EXPECT_FALSE(Umgekehrt.Existiert(9, 4));
}

TEST(Binaerbaum, RepeatedAnswersToOneTaskLieToTheRightUnderOneNode) {
    TBinaerbaum Baum(7, 3, false);
    Baum.FuegeZahlEin(7, 3, true);
    Baum.FuegeZahlEin(7, 2, false);
    Baum.FuegeZahlEin(7, 8, true);

    EXPECT_EQ(Baum.Links(), nullptr);
    EXPECT_EQ(Baum.Rechts(), nullptr) << "same first operand shares one node";
    const TBinaerbaumZahl2& Wurzel = Baum.Zahl2();
    // The root keeps its wrong answer, shown as -1; the later right answer gets a node of its own
    // with 1. The search for 7 and 3 must therefore go on past the first match.
    EXPECT_EQ(Wurzel.ZahlElement().GibMirAnzahlRichtige(), -1);
    ASSERT_NE(Wurzel.Rechts(), nullptr);
    EXPECT_EQ(Wurzel.Rechts()->ZahlElement().GibMirZahl(), 3.0);
    EXPECT_EQ(Wurzel.Rechts()->ZahlElement().GibMirAnzahlRichtige(), 1);
    ASSERT_NE(Wurzel.Links(), nullptr);
    EXPECT_EQ(Wurzel.Links()->ZahlElement().GibMirZahl(), 2.0);
    EXPECT_TRUE(Baum.Existiert(7, 3));
    EXPECT_TRUE(Baum.Existiert(7, 8));
    EXPECT_FALSE(Baum.Existiert(7, 2));
}

TEST(Binaerbaum, FirstLevelIsOrderedByExactKeys) {
    TBinaerbaum Baum(5, 1, true);
    Baum.FuegeZahlEin(3, 1, true);
    Baum.FuegeZahlEin(8, 1, true);
    Baum.FuegeZahlEin(4, 2, true);
    ASSERT_NE(Baum.Links(), nullptr);
    ASSERT_NE(Baum.Rechts(), nullptr);
    EXPECT_EQ(Baum.Links()->Zahl1(), 3.0);
    EXPECT_EQ(Baum.Rechts()->Zahl1(), 8.0);
    ASSERT_NE(Baum.Links()->Rechts(), nullptr);
    EXPECT_EQ(Baum.Links()->Rechts()->Zahl1(), 4.0);
    for (double a : {5.0, 3.0, 8.0})
        EXPECT_TRUE(Baum.Existiert(a, 1));
    EXPECT_TRUE(Baum.Existiert(4, 2));
    // The missing keys lie at the ends of different branches: 6 would hang left of 8, and 2 left
    // of 3.
    EXPECT_FALSE(Baum.Existiert(6, 1));
    EXPECT_FALSE(Baum.Existiert(2, 1));
}

TEST(Binaerbaum, NearEqualFirstKeysAreTwoNodesAndTheFirstReachedAnswers) {
    const double Produkt = 0.7 * 3; // 2.0999999999999996
    ASSERT_NE(Produkt, 2.1);
    TBinaerbaum Baum(2.1, 3, false);
    // The product is slightly below 2.1, so it goes to the left of the root. Both round to 210
    // hundredths, which is why the search never gets down to it.
    Baum.FuegeZahlEin(Produkt, 3, true);
    ASSERT_NE(Baum.Links(), nullptr) << "inserting compares exactly";
    EXPECT_EQ(Baum.Links()->Zahl1(), Produkt);
    // The search matches at hundredths and stops at the root, whose only answer was wrong.
    EXPECT_FALSE(Baum.Existiert(Produkt, 3));
    EXPECT_FALSE(Baum.Existiert(2.1, 3));
}

} // namespace
} // namespace fribo
