// Reading stored lines without throwing, as the evaluation program does, and walking the
// lines of a file content.

#include "results/ranglistenzeile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fribo {
namespace {

// Checks the readers that take a stored ranking apart: LiesZeile splits one line, BeschreibeMangel
// says what is wrong with it, FuerJedeZeile walks a whole content, and LiesZeitpunkt turns a time
// stamp into seconds. Damaged input is reported through flags, a reason or KEIN_ZEITPUNKT, so a
// caller can show what is left of a line. The time tests compare with day counts worked out by
// hand and not with another date function.
TEST(GespeicherteZeile, KeepsWhatADamagedLineHasAndSaysWhy) {
    struct TFall {
        std::string Zeile;
        // Counts at most six: a line with a seventh field still gives 6.
        std::size_t AnzahlFelder;
        // One flag each for level, right answers, points and rate, in the order of the fields.
        std::array<bool, 4> ZahlGelesen;
        std::string Mangel; // a part of the reason; empty for a complete line
    };
    // One bad field does not spoil the others: in "Bad;x;1;300;1;d" only the first flag is false.
    // "Bad;1;1;300" has four fields, so three numbers are read and the rate is missing.
    const TFall Faelle[] = {
        {"Jürgen;4;18;1250;85,71;14.12.2024 11:13:05", 6, {true, true, true, true}, ""},
        {"Ann; 3 ;1;20;100.0;15.12.2024\r", 6, {true, true, true, true}, ""},
        {"Ann;3;1;20;7;d;überzählig", 6, {true, true, true, true}, ""},
        {"Bad;1;1;300", 4, {true, true, true, false}, "weniger als sechs Felder"},
        {"nur ein Name", 1, {false, false, false, false}, "weniger als sechs Felder"},
        {"Bad;x;1;300;1;d", 6, {false, true, true, true}, "\"x\" ist keine gültige ganze Zahl"},
        {"Bad;1;1;300;1,2,3;d", 6, {true, true, true, false}, "\"1,2,3\" ist keine gültige Zahl"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Zeile);
        const TGespeicherteZeile Zeile = LiesZeile(Fall.Zeile, ",");
        EXPECT_EQ(Zeile.AnzahlFelder, Fall.AnzahlFelder);
        EXPECT_EQ(Zeile.ZahlGelesen, Fall.ZahlGelesen);
        EXPECT_EQ(Zeile.Vollstaendig(), Fall.Mangel.empty());
        const std::string Mangel = BeschreibeMangel(Zeile);
        // An empty reason needs a comparison of its own, because find with an empty text succeeds
        // in any string.
        if (Fall.Mangel.empty())
            EXPECT_EQ(Mangel, "");
        else
            EXPECT_NE(Mangel.find(Fall.Mangel), std::string::npos) << Mangel;
    }

    const TGespeicherteZeile Voll = LiesZeile(Faelle[0].Zeile, ",");
    EXPECT_EQ(Voll.Feld[0], "Jürgen");
    EXPECT_EQ(Voll.Feld[4], "85,71");
    EXPECT_EQ(Voll.Feld[5], "14.12.2024 11:13:05");
    EXPECT_EQ(Voll.Stufe, 4);
    EXPECT_EQ(Voll.Erfolgszahl, 1250);
    EXPECT_DOUBLE_EQ(Voll.Quote, 85.71);
    // The seventh field is dropped, not joined to the time.
    EXPECT_EQ(LiesZeile(Faelle[2].Zeile, ",").Feld[5], "d");
    const TGespeicherteZeile Kurz = LiesZeile("Bad;1;1;300", ",");
    EXPECT_EQ(Kurz.Feld[3], "300");
    // A field the line does not have reads as empty, so all six can be accessed.
    EXPECT_EQ(Kurz.Feld[4], "");
}

TEST(GespeicherteZeile, LinesAreNumberedAsTheRankingTextNumbersItsRows) {
    struct TFall {
        std::string Inhalt;
        std::vector<std::pair<int, std::string>> Zeilen;
    };
    // Numbers start at 1, the text comes without its carriage return, and the end marker is
    // neither a line nor part of one. A last line without a carriage return still counts.
    const TFall Faelle[] = {
        {"", {}},
        {"\x01", {}},
        {"a\rb\r\x01", {{1, "a"}, {2, "b"}}},
        {"a\r\rc\r\x01", {{1, "a"}, {3, "c"}}}, // an empty line keeps its number
        {"a\rohne Ende", {{1, "a"}, {2, "ohne Ende"}}},
        {"a\rb\x01", {{1, "a"}, {2, "b"}}},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Inhalt);
        std::vector<std::pair<int, std::string>> Gesehen;
        FuerJedeZeile(Fall.Inhalt, [&](int Nummer, std::string_view Zeile) {
            // Copied into a string, so the entry does not depend on how long the view stays valid.
            Gesehen.emplace_back(Nummer, std::string(Zeile));
        });
        EXPECT_EQ(Gesehen, Fall.Zeilen);
    }
}

// Local seconds of a wall-clock moment, counted by hand: days since 1970-01-01 and the time.
std::int64_t Sekunden(int TageSeit1970, int Stunde = 0, int Minute = 0, int Sekunde = 0) {
    // Widening before the multiplication matters: from day 24856 on the product no longer fits
    // into 32 bits. Day 20071 at 11:13:05 gives 1734134400 + 40385 = 1734174785.
    return std::int64_t{TageSeit1970} * 86400 + Stunde * 3600 + Minute * 60 + Sekunde;
}

// 2024-12-14 is day 20071 after 1970-01-01; 2024-02-29 day 19782; 1999-12-31 day 10956.
constexpr int TAG_14_12_2024 = 20071;

TEST(Zeitpunkt, ReadsTheStampsFriboWritesUnderEachSetting) {
    struct TFall {
        const char* Einstellung;
        TRegionaleEinstellungen Regional;
        std::string Text;
        // Wall-clock seconds without any time zone, so the test gives the same result on every
        // computer.
        std::int64_t Erwartet;
    };
    const auto Deutsch = TRegionaleEinstellungen::Deutsch();
    const auto Englisch = TRegionaleEinstellungen::Englisch();
    const TRegionaleEinstellungen Britisch{".", ",", "%d/%m/%y", "%T"};
    // A date alone means midnight. One second before 1970 gives -86400 + 86399 = -1, so negative
    // values are real moments. On the 12-hour clock 01 PM is hour 13 and 12 AM is hour 0. German
    // stamps are also read under the English setting.
    const TFall Faelle[] = {
        {"de", Deutsch, "14.12.2024 11:13:05", Sekunden(TAG_14_12_2024, 11, 13, 5)},
        {"de: midnight has no time", Deutsch, "14.12.2024", Sekunden(TAG_14_12_2024)},
        {"de: leap day", Deutsch, "29.02.2024 10:00:00", Sekunden(19782, 10)},
        {"de: before 1970", Deutsch, "31.12.1969 23:59:59", Sekunden(-1, 23, 59, 59)},
        {"en", Englisch, "12/14/2024 11:13:05 AM", Sekunden(TAG_14_12_2024, 11, 13, 5)},
        {"en: afternoon", Englisch, "12/14/2024 01:13:05 PM", Sekunden(TAG_14_12_2024, 13, 13, 5)},
        {"en: 12 AM is midnight", Englisch, "12/14/2024 12:00:01 AM",
         Sekunden(TAG_14_12_2024, 0, 0, 1)},
        {"en: midnight", Englisch, "12/14/2024", Sekunden(TAG_14_12_2024)},
        {"en reads a German stamp", Englisch, "14.12.2024 11:13:05",
         Sekunden(TAG_14_12_2024, 11, 13, 5)},
        {"en reads a German midnight", Englisch, "14.12.2024", Sekunden(TAG_14_12_2024)},
        {"%y: 99 is 1999", Britisch, "31/12/99", Sekunden(10956)},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(std::string(Fall.Einstellung) + ": " + Fall.Text);
        EXPECT_EQ(LiesZeitpunkt(Fall.Text, TDatumsformate(Fall.Regional)), Fall.Erwartet);
    }
}

TEST(Zeitpunkt, TextsThatNameNoMomentDoNotRead) {
    const TDatumsformate Deutsch(TRegionaleEinstellungen::Deutsch());
    // The whole text must match: a leading space, trailing letters or missing seconds are refused.
    // So are days the calendar lacks, such as 29 February 2023, and hour 24, minute 60 or second
    // 60, which must not roll over into the next unit.
    for (const std::string& Text : std::vector<std::string>{
             "", "gestern", "31.02.2024 10:00:00", "29.02.2023", "14.13.2024", "00.12.2024",
             "14.12.2024 24:00:00", "14.12.2024 11:60:00", "14.12.2024 11:13:60",
             "14.12.2024 11:13:05 Uhr", "14.12.2024 11:13", " 14.12.2024", "14-12-2024",
             "14.12.2024 11:13:05x", std::string(80, '1')}) {
        SCOPED_TRACE(Text);
        EXPECT_EQ(LiesZeitpunkt(Text, Deutsch), KEIN_ZEITPUNKT);
    }
    // Only the text given counts, not what follows it in memory.
    const std::string_view Zeile = "14.12.2024 11:13:05;mehr";
    // The first ten characters are the date, so midnight is expected; 11:13:05 would mean that the
    // reader ran past the end of the view.
    EXPECT_EQ(LiesZeitpunkt(Zeile.substr(0, 10), Deutsch), Sekunden(TAG_14_12_2024));
    const TDatumsformate Englisch(TRegionaleEinstellungen::Englisch());
    // Hour 13 does not exist on a 12-hour clock, even though the hour could be guessed.
    EXPECT_EQ(LiesZeitpunkt("12/14/2024 13:13:05 PM", Englisch), KEIN_ZEITPUNKT);
}

} // namespace
} // namespace fribo
