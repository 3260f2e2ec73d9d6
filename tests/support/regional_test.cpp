/*
 * Checks how numbers and timestamps are turned into text and back under regional settings. The
 * settings are passed into each call that depends on them, so German and English run side by side
 * without touching the process locale. Reading is stricter than writing is varied: what does not
 * match in full is refused, by a false result for decimals and by an exception for whole numbers.
 */
#include "support/fehler.h"
#include "support/regional.h"

#include <gtest/gtest.h>

namespace fribo {
namespace {

const auto DE = TRegionaleEinstellungen::Deutsch();
const auto EN = TRegionaleEinstellungen::Englisch();

// Fifteen significant digits hide binary noise: 4.7 * 3 is 14.100000000000001 and shows as 14,1.
// Thousands are not grouped, and negative zero loses its sign.
TEST(FormatiereZahl, FifteenDigitsNoTrailingZerosRegionalSeparator) {
    struct {
        double Zahl;
        const char* Deutsch;
        const char* Englisch;
    } const Faelle[] = {
        {12, "12", "12"},
        {4.7, "4,7", "4.7"},
        {4.7 * 3, "14,1", "14.1"}, // 14.100000000000001
        {0.7 + 0.7 + 0.7, "2,1", "2.1"},
        {66.67, "66,67", "66.67"},
        {100, "100", "100"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {-3.5, "-3,5", "-3.5"},
        {1234.5, "1234,5", "1234.5"},
        {49999.9, "49999,9", "49999.9"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Deutsch);
        EXPECT_EQ(FormatiereZahl(Fall.Zahl, DE), Fall.Deutsch);
        EXPECT_EQ(FormatiereZahl(Fall.Zahl, EN), Fall.Englisch);
    }
}

struct TLeseFall {
    const char* Text;
    bool Gelesen;
    double Wert;
};

// Blanks around the number are skipped, a tab is not. The thousands separator is refused even
// where it is placed correctly, so "1.000" cannot be taken for 1 or 1000. An exponent needs digits
// on both sides, and a value too large for a double fails.
TEST(LiesZahl, GermanSettings) {
    const TLeseFall Faelle[] = {
        {"12,5", true, 12.5},   {"12.5", false, 0},   {"1.000", false, 0},  {"14,1", true, 14.1},
        {"14,10", true, 14.1},  {"  7 ", true, 7},    {"-3", true, -3},     {"+3", true, 3},
        {"1e3", true, 1000},    {"2,5E-1", true, 0.25}, {",5", true, 0.5},  {"5,", true, 5},
        {"", false, 0},         {"   ", false, 0},    {"abc", false, 0},    {"1,2,3", false, 0},
        {"1e", false, 0},       {"e5", false, 0},     {"--1", false, 0},    {"1 2", false, 0},
        {",", false, 0},        {"1e999", false, 0},  {"\t7", false, 0},    {"0x10", false, 0},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Text);
        // A value no case reads, so an overwritten result is noticed after a failed read.
        double Wert = -99;
        EXPECT_EQ(LiesZahl(Fall.Text, DE, Wert), Fall.Gelesen);
        if (Fall.Gelesen) {
            EXPECT_DOUBLE_EQ(Wert, Fall.Wert);
        } else {
            EXPECT_EQ(Wert, -99) << "a failed read leaves the result alone";
        }
    }
}

TEST(LiesZahl, EnglishSettings) {
    const TLeseFall Faelle[] = {
        {"12.5", true, 12.5}, {"12,5", false, 0}, {"1,000", false, 0}, {"-0.25", true, -0.25},
        {"3.", true, 3},      {".", false, 0},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Text);
        double Wert = 0;
        EXPECT_EQ(LiesZahl(Fall.Text, EN, Wert), Fall.Gelesen);
        if (Fall.Gelesen) {
            EXPECT_DOUBLE_EQ(Wert, Fall.Wert);
        }
    }
}

TEST(LiesZahl, MultiByteSeparators) {
    // Both separators take several bytes in UTF-8, so they have to be matched as strings and not
    // as single characters.
    TRegionaleEinstellungen Regional{"٫", "\u202f", "%d/%m/%Y", "%H:%M:%S"};
    double Wert = 0;
    EXPECT_TRUE(LiesZahl("3٫5", Regional, Wert));
    EXPECT_DOUBLE_EQ(Wert, 3.5);
    EXPECT_FALSE(LiesZahl("1\u202f000", Regional, Wert));
    EXPECT_EQ(FormatiereZahl(3.5, Regional), "3٫5");
}

// The limits of the 32-bit range are read, one more is refused.
TEST(LiesGanzzahl, ReadsSignedDecimalsAndNamesTheBadText) {
    EXPECT_EQ(LiesGanzzahl("30"), 30);
    EXPECT_EQ(LiesGanzzahl(" -5 "), -5);
    EXPECT_EQ(LiesGanzzahl("+7"), 7);
    EXPECT_EQ(LiesGanzzahl("0007"), 7);
    EXPECT_EQ(LiesGanzzahl("2147483647"), 2147483647);
    EXPECT_EQ(LiesGanzzahl("-2147483648"), -2147483648);
    for (const char* Text : {"", "  ", "abc", "2,5", "2147483648", "99999999999999999999", "+", "1 2", "0x1F"}) {
        SCOPED_TRACE(Text);
        try {
            // The result is dropped because the call has to throw. The message quotes the text as
            // it was given, blanks included.
            LiesGanzzahl(Text);
            ADD_FAILURE() << "no exception";
        } catch (const TUngueltigeZahl& Fehler) {
            EXPECT_EQ(std::string(Fehler.what()), "\"" + std::string(Text) + "\" ist keine gültige ganze Zahl.");
        }
    }
}

// Takes the calendar year and a month from 1, whereas std::tm counts years from 1900 and months
// from 0: December 2024 is stored as 124 and 11. The fields not set here stay zero.
std::tm Zeitpunkt(int Jahr, int Monat, int Tag, int Stunde, int Minute, int Sekunde) {
    std::tm Zeit{};
    Zeit.tm_year = Jahr - 1900;
    Zeit.tm_mon = Monat - 1;
    Zeit.tm_mday = Tag;
    Zeit.tm_hour = Stunde;
    Zeit.tm_min = Minute;
    Zeit.tm_sec = Sekunde;
    return Zeit;
}

// At exactly 00:00:00 the time is dropped together with the blank before it; one second later both
// are back. English settings use the twelve-hour clock, so 16:02:40 becomes 04:02:40 PM.
TEST(FormatiereZeitstempel, ShortDateBlankLongTimeAndNoTimeAtMidnight) {
    EXPECT_EQ(FormatiereZeitstempel(Zeitpunkt(2024, 12, 14, 11, 13, 5), DE), "14.12.2024 11:13:05");
    EXPECT_EQ(FormatiereZeitstempel(Zeitpunkt(2024, 12, 14, 0, 0, 0), DE), "14.12.2024");
    EXPECT_EQ(FormatiereZeitstempel(Zeitpunkt(2024, 12, 14, 0, 0, 1), DE), "14.12.2024 00:00:01");
    EXPECT_EQ(FormatiereZeitstempel(Zeitpunkt(2024, 3, 5, 16, 2, 40), EN), "03/05/2024 04:02:40 PM");
}

TEST(RegionaleEinstellungen, TheSystemsGermanLocaleGivesTheGermanValues) {
    const auto Gelesen = TRegionaleEinstellungen::AusLocale("de_DE.UTF-8");
    EXPECT_EQ(Gelesen.Dezimaltrenner, ",");
    EXPECT_EQ(Gelesen.Tausendertrenner, ".");
    const std::tm Zeit = Zeitpunkt(2024, 12, 14, 11, 13, 5);
    // The date and time patterns are checked through their output, as a locale may spell the same
    // pattern differently.
    EXPECT_EQ(FormatiereZeitstempel(Zeit, Gelesen), "14.12.2024 11:13:05");
    EXPECT_EQ(FormatiereZahl(85.71, Gelesen), "85,71");
}

// An unknown name does not throw; it gives settings that can still be used.
TEST(RegionaleEinstellungen, AnUnknownLocaleFallsBackToThePoint) {
    const auto Gelesen = TRegionaleEinstellungen::AusLocale("xx_YY.nonsense");
    EXPECT_EQ(Gelesen.Dezimaltrenner, ".");
}

} // namespace
} // namespace fribo
