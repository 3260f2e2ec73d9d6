// Reading stored lines without throwing, as the evaluation program does, and walking the
// lines of a file content.

#include "results/ranglistenzeile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fribo {
namespace {

TEST(GespeicherteZeile, KeepsWhatADamagedLineHasAndSaysWhy) {
    struct TFall {
        std::string Zeile;
        std::size_t AnzahlFelder;
        std::array<bool, 4> ZahlGelesen;
        std::string Mangel; // a part of the reason; empty for a complete line
    };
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
    EXPECT_EQ(LiesZeile(Faelle[2].Zeile, ",").Feld[5], "d");
    const TGespeicherteZeile Kurz = LiesZeile("Bad;1;1;300", ",");
    EXPECT_EQ(Kurz.Feld[3], "300");
    EXPECT_EQ(Kurz.Feld[4], "");
}

TEST(GespeicherteZeile, LinesAreNumberedAsTheRankingTextNumbersItsRows) {
    struct TFall {
        std::string Inhalt;
        std::vector<std::pair<int, std::string>> Zeilen;
    };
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
            Gesehen.emplace_back(Nummer, std::string(Zeile));
        });
        EXPECT_EQ(Gesehen, Fall.Zeilen);
    }
}

} // namespace
} // namespace fribo
