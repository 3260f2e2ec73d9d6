// Reading the stamp of a stored result back as a moment: the formats of the saving PC, the
// German fallback, midnight without a time, and texts that name no real moment.

#include "evaluation/datumsleser.h"

#include <gtest/gtest.h>

#include <string>

namespace fribo {
namespace {

// Parts left out default to zero, so Moment(2024, 12, 14) is the key of that day's first second,
// the value a stamp without a time must read as.
TZeitschluessel Moment(int Jahr, int Monat, int Tag, int Stunde = 0, int Minute = 0,
                       int Sekunde = 0) {
    return PackeZeitpunkt({Jahr, Monat, Tag, Stunde, Minute, Sekunde});
}

// The short date has a two-digit year, which the two "%y" cases need to show how the century is
// chosen: 24 becomes 2024 and 99 becomes 1999. %T stands for %H:%M:%S.
TRegionaleEinstellungen Britisch() {
    return {".", ",", "%d/%m/%y", "%T"};
}

// Each stamp is read twice, alone through Lies and from inside a longer line through LiesFeld, and
// both must give the same key. The English cases with dots show that the German pattern is tried
// as well as the setting's own.
TEST(Datumsleser, ReadsTheStampsFriboWritesUnderEachSetting) {
    struct TFall {
        const char* Einstellung;
        TRegionaleEinstellungen Regional;
        std::string Text;
        TZeitschluessel Erwartet;
    };
    const TRegionaleEinstellungen Deutsch = TRegionaleEinstellungen::Deutsch();
    const TRegionaleEinstellungen Englisch = TRegionaleEinstellungen::Englisch();
    const TFall Faelle[] = {
        {"de", Deutsch, "14.12.2024 11:13:05", Moment(2024, 12, 14, 11, 13, 5)},
        {"de: midnight has no time", Deutsch, "14.12.2024", Moment(2024, 12, 14)},
        {"de: one-digit fields", Deutsch, "1.2.2024 7:05:09", Moment(2024, 2, 1, 7, 5, 9)},
        {"de: leap day", Deutsch, "29.02.2024 10:00:00", Moment(2024, 2, 29, 10)},
        {"en", Englisch, "12/14/2024 11:13:05 AM", Moment(2024, 12, 14, 11, 13, 5)},
        {"en: afternoon", Englisch, "12/14/2024 01:13:05 PM", Moment(2024, 12, 14, 13, 13, 5)},
        {"en: 12 AM is midnight", Englisch, "12/14/2024 12:00:01 AM",
         Moment(2024, 12, 14, 0, 0, 1)},
        {"en: 12 PM is noon", Englisch, "12/14/2024 12:30:00 pm", Moment(2024, 12, 14, 12, 30)},
        {"en: midnight", Englisch, "12/14/2024", Moment(2024, 12, 14)},
        {"en reads a German stamp", Englisch, "14.12.2024 11:13:05",
         Moment(2024, 12, 14, 11, 13, 5)},
        {"en reads a German midnight", Englisch, "14.12.2024", Moment(2024, 12, 14)},
        {"%y: 24 is 2024", Britisch(), "14/12/24 11:13:05", Moment(2024, 12, 14, 11, 13, 5)},
        {"%y: 99 is 1999", Britisch(), "31/12/99", Moment(1999, 12, 31)},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(std::string(Fall.Einstellung) + ": " + Fall.Text);
        const TDatumsleser Leser(Fall.Regional);
        EXPECT_EQ(Leser.Lies(Fall.Text), Fall.Erwartet);
        // The same from inside a line, where the field ends at a carriage return or ";".
        for (const char* Rest : {"\r", ";mehr", ""}) {
            // The line needs a name of its own: LiesFeld gets bare pointers into it and hands one
            // back, so the string must live until the last comparison.
            const std::string Zeile = Fall.Text + Rest;
            // Starts as null so that a reader that leaves it unset fails the check on the field's
            // end.
            const char* Feldende = nullptr;
            EXPECT_EQ(Leser.LiesFeld(Zeile.data(), Zeile.data() + Zeile.size(), Feldende),
                      Fall.Erwartet);
            // The end is the separator itself, not the character after it. For "14.12.2024;mehr"
            // that is offset 10, the semicolon; with nothing appended it is the end of the string.
            EXPECT_EQ(Feldende, Zeile.data() + Fall.Text.size());
        }
    }
}

// The texts fail for different reasons: a day the month lacks (31 February, 29 February 2023), a
// time part one past its range (24:00:00, 11:60:00), a two-digit year where four are required,
// missing seconds, or extra characters before or after an otherwise good stamp.
TEST(Datumsleser, TextsThatNameNoMomentDoNotRead) {
    const TDatumsleser Leser(TRegionaleEinstellungen::Deutsch());
    for (const std::string Text :
         {"", "gestern", "31.02.2024 10:00:00", "29.02.2023", "14.13.2024", "00.12.2024",
          "14.12.2024 24:00:00", "14.12.2024 11:60:00", "14.12.2024 11:13:60", "14.12.24",
          "14.12.2024 11:13:05 Uhr", "14.12.2024 11:13", " 14.12.2024", "14-12-2024",
          "14.12.2024 11:13:05x"}) {
        SCOPED_TRACE(Text);
        EXPECT_EQ(Leser.Lies(Text), KEIN_ZEITPUNKT);
        const std::string Zeile = Text + "\r";
        const char* Feldende = nullptr;
        EXPECT_EQ(Leser.LiesFeld(Zeile.data(), Zeile.data() + Zeile.size(), Feldende),
                  KEIN_ZEITPUNKT);
        // A failed read leaves no field end, so a caller must not go on from this pointer without
        // checking the key or the pointer first.
        EXPECT_EQ(Feldende, nullptr);
    }
    // With AM or PM the hour runs from 1 to 12, so 13 PM is refused rather than taken as 13:00,
    // and a marker other than the two is refused too.
    const TDatumsleser Englisch(TRegionaleEinstellungen::Englisch());
    EXPECT_EQ(Englisch.Lies("12/14/2024 13:13:05 PM"), KEIN_ZEITPUNKT);
    EXPECT_EQ(Englisch.Lies("12/14/2024 11:13:05 XM"), KEIN_ZEITPUNKT);
}

// Keys can be compared directly without unpacking them, and KEIN_ZEITPUNKT sorts before the real
// moments listed here. 23:59:59 on 31 December stands before 00:00:00 on 1 January, so large time
// parts must not outweigh a later date.
TEST(Datumsleser, KeysSortInTimeOrderAndUnpackToTheirParts) {
    // Across a year's end, a month's end, midnight and the second.
    const TZeitschluessel Folge[] = {KEIN_ZEITPUNKT,
                                     Moment(1999, 12, 31, 23, 59, 59),
                                     Moment(2023, 12, 31, 23, 59, 59),
                                     Moment(2024, 1, 1),
                                     Moment(2024, 1, 1, 0, 0, 1),
                                     Moment(2024, 1, 31, 12),
                                     Moment(2024, 2, 1, 9),
                                     Moment(2024, 12, 14),
                                     Moment(2024, 12, 14, 11, 13, 5),
                                     Moment(2025, 1, 2, 8)};
    for (std::size_t i = 1; i < std::size(Folge); ++i)
        EXPECT_LT(Folge[i - 1], Folge[i]) << i;
    // The six parts all have different values, so two parts swapped in packing or unpacking would
    // show.
    const TZeitpunkt Teile = EntpackeZeitpunkt(Moment(2024, 12, 14, 11, 13, 5));
    EXPECT_EQ(Teile.Jahr, 2024);
    EXPECT_EQ(Teile.Monat, 12);
    EXPECT_EQ(Teile.Tag, 14);
    EXPECT_EQ(Teile.Stunde, 11);
    EXPECT_EQ(Teile.Minute, 13);
    EXPECT_EQ(Teile.Sekunde, 5);
}

TEST(Datumsleser, UnknownConversionsFallBackToGerman) {
    // A locale whose short date names the month in words: its own pattern is not read, the
    // German one still is.
    const TDatumsleser Leser({".", ",", "%d %b %Y", "%H:%M:%S"});
    EXPECT_EQ(Leser.Lies("14.12.2024 11:13:05"), Moment(2024, 12, 14, 11, 13, 5));
    EXPECT_EQ(Leser.Lies("14 Dec 2024 11:13:05"), KEIN_ZEITPUNKT);
}

} // namespace
} // namespace fribo
