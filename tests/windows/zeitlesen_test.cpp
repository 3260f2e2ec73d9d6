// Windows' format pictures as strftime patterns, and the date reading without strptime that
// Windows builds use. Pure code: tested on every system, and where strptime exists, against it.
#include "support/regional.h"
#include "support/zeitlesen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace fribo {
namespace {

TEST(StrftimeAusWindowsBild, TurnsPicturesIntoPatterns) {
    struct TFall {
        const char* Bild;
        const char* Muster;
    };
    const TFall Faelle[] = {
        {"dd.MM.yyyy", "%d.%m.%Y"},     // German short date
        {"HH:mm:ss", "%H:%M:%S"},       // German long time
        {"M/d/yyyy", "%#m/%#d/%Y"},     // US short date
        {"h:mm:ss tt", "%#I:%M:%S %p"}, // US long time
        {"yyyy-MM-dd", "%Y-%m-%d"},     // ISO
        {"dd/MM/yy", "%d/%m/%y"},       // two-digit year
        {"H.mm' Uhr'", "%#H.%M Uhr"},   // quoted text stays
        {"'100%' HH", "100%% %H"},      // a percent sign is no conversion
        {"dd''MM", "%d'%m"},            // two quotes are one
        {"gg yyyy/MM/dd", "%Y/%m/%d"},  // the era is left out
        {"dddd, d. MMMM yyyy", "%A, %#d. %B %Y"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Bild);
        EXPECT_EQ(StrftimeAusWindowsBild(Fall.Bild), Fall.Muster);
    }
}

struct TGelesen {
    int Jahr, Monat, Tag, Stunde, Minute, Sekunde;
    bool operator==(const TGelesen&) const = default;
};

TGelesen Felder(const std::tm& Zeit) {
    return {Zeit.tm_year + 1900, Zeit.tm_mon + 1, Zeit.tm_mday,
            Zeit.tm_hour,        Zeit.tm_min,     Zeit.tm_sec};
}

TEST(LiesZeitOhneStrptime, ReadsTheStampsOfRegionalFormats) {
    struct TFall {
        const char* Text;
        const char* Format;
        TGelesen Erwartet;
    };
    const TFall Faelle[] = {
        {"14.12.2024 11:13:05", "%d.%m.%Y %H:%M:%S", {2024, 12, 14, 11, 13, 5}},
        {"14.12.2024", "%d.%m.%Y", {2024, 12, 14, 0, 0, 0}},
        {"3/5/2024 4:02:40 PM", "%#m/%#d/%Y %#I:%M:%S %p", {2024, 3, 5, 16, 2, 40}},
        {"03/05/2024 12:02:40 am", "%m/%d/%Y %I:%M:%S %p", {2024, 3, 5, 0, 2, 40}},
        {"03/05/2024 12:02:40 PM", "%m/%d/%Y %I:%M:%S %p", {2024, 3, 5, 12, 2, 40}},
        {"05.03.68", "%d.%m.%y", {2068, 3, 5, 0, 0, 0}},
        {"05.03.69", "%d.%m.%y", {1969, 3, 5, 0, 0, 0}},
        {"2024-03-05  7.02 Uhr", "%Y-%m-%d %H.%M Uhr", {2024, 3, 5, 7, 2, 0}},
        {"100% 23", "100%% %H", {1900, 1, 1, 23, 0, 0}},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Text);
        std::tm Zeit{};
        Zeit.tm_mday = 1;
        const char* Ende = LiesZeitOhneStrptime(Fall.Text, Fall.Format, Zeit);
        ASSERT_EQ(Ende, Fall.Text + std::strlen(Fall.Text));
        EXPECT_EQ(Felder(Zeit), Fall.Erwartet);
    }
}

TEST(LiesZeitOhneStrptime, RefusesWhatDoesNotFit) {
    struct TFall {
        const char* Text;
        const char* Format;
    };
    const TFall Faelle[] = {
        {"32.12.2024", "%d.%m.%Y"}, // day out of range
        {"14.13.2024", "%d.%m.%Y"}, // month out of range
        {"14.12.2024 24:00:00", "%d.%m.%Y %H:%M:%S"},
        {"14.12.2024 11:60:00", "%d.%m.%Y %H:%M:%S"},
        {"14-12-2024", "%d.%m.%Y"}, // other separator
        {"14.12.", "%d.%m.%Y"},     // year missing
        {"1/2/2024 13:00:00 PM", "%m/%d/%Y %I:%M:%S %p"},
        {"1/2/2024 1:00:00 XM", "%m/%d/%Y %I:%M:%S %p"},
        {"Montag", "%A"}, // names are no stamp of ours
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Text);
        std::tm Zeit{};
        EXPECT_EQ(LiesZeitOhneStrptime(Fall.Text, Fall.Format, Zeit), nullptr);
    }
}

TEST(LiesZeitOhneStrptime, StopsAfterThePatternLikeStrptime) {
    std::tm Zeit{};
    const char* Text = "14.12.2024 rest";
    EXPECT_EQ(LiesZeitOhneStrptime(Text, "%d.%m.%Y", Zeit), Text + 10);
}

// What FormatiereZeitstempel writes, the reader reads back, for both regional presets and the
// patterns Windows' German and US settings give; where strptime exists, both readers agree.
TEST(LiesZeitOhneStrptime, ReadsBackEveryStampFriboWrites) {
    std::vector<TRegionaleEinstellungen> Einstellungen = {TRegionaleEinstellungen::Deutsch(),
                                                          TRegionaleEinstellungen::Englisch()};
    TRegionaleEinstellungen Windows = TRegionaleEinstellungen::Deutsch();
    Windows.KurzesDatumsformat = StrftimeAusWindowsBild("dd.MM.yyyy");
    Windows.LangesZeitformat = StrftimeAusWindowsBild("HH:mm:ss");
    Einstellungen.push_back(Windows);
    for (const TRegionaleEinstellungen& Regional : Einstellungen) {
        const std::string Format = Regional.KurzesDatumsformat + " " + Regional.LangesZeitformat;
        SCOPED_TRACE(Format);
        for (int Stunde : {0, 1, 11, 12, 13, 23}) {
            std::tm Zeit{};
            Zeit.tm_year = 2024 - 1900;
            Zeit.tm_mon = 1;
            Zeit.tm_mday = 29;
            Zeit.tm_hour = Stunde;
            Zeit.tm_min = 7;
            Zeit.tm_sec = 59;
            const std::string Text = FormatiereZeitstempel(Zeit, Regional);
            SCOPED_TRACE(Text);
            const char* Muster = Format.c_str();
            std::tm Gelesen{};
            ASSERT_EQ(LiesZeitOhneStrptime(Text.c_str(), Muster, Gelesen),
                      Text.c_str() + Text.size());
            EXPECT_EQ(Felder(Gelesen), Felder(Zeit));
            std::tm System{};
            ASSERT_EQ(LiesZeit(Text.c_str(), Muster, System), Text.c_str() + Text.size());
            EXPECT_EQ(Felder(System), Felder(Zeit));
        }
    }
}

} // namespace
} // namespace fribo
