/*
 * Checks the two rounding functions, one for a given number of decimal places and one for whole
 * numbers, both with ties to even.
 */
#include "support/mathematisch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fribo {
namespace {

struct TRundenFall {
    double Zahl;
    int Stellen;
    double Erwartet;
};

// The tie is judged after scaling: 0.125 gives 12.5 and goes to 12, 0.135 gives 13.5 and goes to
// 14, but 1.005 gives slightly less than 100.5 and falls to 100.
TEST(Runden, RoundsTheBinaryProductHalfToEven) {
    const TRundenFall Faelle[] = {
        {2.5, 0, 2.0},        {3.5, 0, 4.0},       {-2.5, 0, -2.0},     {-12.5, 0, -12.0},
        {1.25, 1, 1.2},       {1.35, 1, 1.4},      {20.0 / 3, 1, 6.7},  {100.0 / 3, 2, 33.33},
        {200.0 / 3, 2, 66.67}, {1.005, 2, 1.0},    {0.135, 2, 0.14},    {0.125, 2, 0.12},
        {0.375, 2, 0.38},     {-0.375, 2, -0.38},  {7.0, 2, 7.0},       {1000.0 / 3, 1, 333.3},
        {2000.0 / 3, 1, 666.7}, {0.7, 1, 0.7},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(testing::Message() << Fall.Zahl << " to " << Fall.Stellen);
        EXPECT_EQ(Runden(Fall.Zahl, Fall.Stellen), Fall.Erwartet);
    }
}

TEST(Runden, ArgumentsOutsideTheProgramsRangeDoNotBreakIt) {
    // Negative places count as none.
    EXPECT_EQ(Runden(2.5, -3), 2.0);
    EXPECT_EQ(Runden(1e300, 2), 1e300);
    EXPECT_TRUE(std::isnan(Runden(std::nan(""), 2)));
    EXPECT_FALSE(std::signbit(Runden(-0.3, 0))); // no "-0" to show
}

// Results outside the 32-bit range stop at its limits, and NaN becomes 0.
TEST(RundeGanz, TiesGoToEvenAndExtremesAreClamped) {
    EXPECT_EQ(RundeGanz(12.5), 12);
    EXPECT_EQ(RundeGanz(13.5), 14);
    EXPECT_EQ(RundeGanz(-0.5), 0);
    EXPECT_EQ(RundeGanz(1e12), 2147483647);
    EXPECT_EQ(RundeGanz(-1e12), -2147483648);
    EXPECT_EQ(RundeGanz(std::nan("")), 0);
}

} // namespace
} // namespace fribo
