// The ranking text of the first ten lines of the file, and the ranking window it goes to.

#include "results/rangliste.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace fribo {
namespace {

using namespace testhilfen;

// One ranking row of six fields. The number is taken off 1300 so that the rows of a test differ:
// row 3 carries 1297. The carriage return belongs to the row; the end marker does not, so the
// caller appends it after the last row.
std::string Zeile(const std::string& Name, int Nummer) {
    return Name + ";4;18;" + std::to_string(1300 - Nummer) + ";85,71;14.12.2024 11:13:05\r";
}

// In the result a row is its number, a tab and the fields, with tabs in place of the semicolons. A
// carriage return starts the next numbered row, but the one that closes the tenth row or stands
// right before the end marker comes out as a tab, since no row follows it.
TEST(FormatiereSieger, RowsTabsAndEnd) {
    struct TFall {
        const char* Name;
        std::string Inhalt;
        std::string Erwartet;
    };
    // The tabs after a name depend on its counted length: up to 7 gives three, 8 to 14 two, 15
    // one, so the cases sit on both sides of each step. The umlaut name has 6 + 11 = 17 bytes but
    // counts 14 and still gets two. Its literal is split because a hex escape swallows every hex
    // digit that follows, here the "bcdef" of the name.
    const TFall Faelle[] = {
        {"three rows",
         "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r"
         "Tim;3;20;980;95.24;15.12.2024 16:02:40\r"
         "Lena;4;18;1250;85,71;16.12.2024 00:00\r\x01",
         "1\tLena\t\t\t4\t18\t1250\t85,71\t14.12.2024 11:13:05\r"
         "2\tTim\t\t\t3\t20\t980\t95.24\t15.12.2024 16:02:40\r"
         "3\tLena\t\t\t4\t18\t1250\t85,71\t16.12.2024 00:00\t"},
        {"empty input", "", "1\t"},
        {"end marker alone", "\x01", "1\t"},
        {"7 characters", "Abcdefg;1;2;3;4;d\r\x01", "1\tAbcdefg\t\t\t1\t2\t3\t4\td\t"},
        {"8 characters", "Abcdefgh;1;2;3;4;d\r\x01", "1\tAbcdefgh\t\t1\t2\t3\t4\td\t"},
        {"14 characters", "Abcdefghijklmn;1;2;3;4;d\r\x01", "1\tAbcdefghijklmn\t\t1\t2\t3\t4\td\t"},
        {"15 characters", "Abcdefghijklmno;1;2;3;4;d\r\x01", "1\tAbcdefghijklmno\t1\t2\t3\t4\td\t"},
        {"Juergen counts 6", "J\xC3\xBCrgen;1;2;3;4;d\r\x01",
         "1\tJ\xC3\xBCrgen\t\t\t1\t2\t3\t4\td\t"},
        {"14 counted, 17 bytes",
         "\xC3\xA4\xC3\xB6\xC3\xBC"
         "bcdefghijkl;1;2;3;4;d\r\x01",
         "1\t\xC3\xA4\xC3\xB6\xC3\xBC"
         "bcdefghijkl\t\t1\t2\t3\t4\td\t"},
        {"empty line in between", "A;1;2;3;4;d\r\rB;1;2;3;4;d\r\x01",
         "1\tA\t\t\t1\t2\t3\t4\td\r2\t\r3\tB\t\t\t1\t2\t3\t4\td\t"},
        // Content that is not well formed: the scan stays inside, the last byte unread.
        {"no end marker", "A;1;2;3;4;d\r", "1\tA\t\t\t1\t2\t3\t4\td"},
        {"no semicolon at all", "abc", "1\tab"},
        // A line without ";" ends its name at its carriage return and stays one row.
        {"line without semicolon", "abc\rdef\x01", "1\tabc\r2\tdef"},
        {"line without semicolon, then a line", "abc\rdef;1\r\x01", "1\tabc\r2\tdef\t\t\t1\t"},
        {"eleven lines without semicolon", "a\ra\ra\ra\ra\ra\ra\ra\ra\ra\ra\rA;\x01",
         "1\ta\r2\ta\r3\ta\r4\ta\r5\ta\r6\ta\r7\ta\r8\ta\r9\ta\r10\ta\t"},
        {"semicolon last", "ab;", "1\tab"},
        {"semicolon before the last byte", "ab;c", "1\tab\t\t\t"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        EXPECT_EQ(TRangliste::FormatiereSieger(Fall.Inhalt), Fall.Erwartet);
    }
}

TEST(FormatiereSieger, ShowsTenOfTwelve) {
    std::string Inhalt;
    // Two rows more than are shown, so a missing limit would add rows 11 and 12 to the text.
    for (int i = 1; i <= 12; ++i)
        Inhalt += Zeile("Spieler" + std::to_string(i) + "x", i);
    Inhalt += '\x01';
    const std::string Text = TRangliste::FormatiereSieger(Inhalt);
    std::string Erwartet;
    // The names count 9 characters for rows 1 to 9 and 10 for row 10, all within 8 to 14, hence
    // two tabs throughout. Row 10 closes with a tab instead of a carriage return.
    for (int i = 1; i <= 10; ++i)
        Erwartet += std::to_string(i) + "\tSpieler" + std::to_string(i) + "x\t\t4\t18\t" +
                    std::to_string(1300 - i) + "\t85,71\t14.12.2024 11:13:05" +
                    (i < 10 ? "\r" : "\t");
    EXPECT_EQ(Text, Erwartet);
}

// Arbitrary bytes in exactly sized heap buffers: under AddressSanitizer any read past the end
// is caught. Every result starts with the first row number.
TEST(FormatiereSieger, NeverReadsPastTheEnd) {
    // The fixed seed makes a failing buffer come back on the next run.
    std::mt19937 Zufall(4711);
    // Mostly bytes the formatter treats specially: field and row ends, the end marker and the lead
    // byte left out of the count. Both bounds of the distribution below are inclusive, so 5 is the
    // last index and must follow the size of this array.
    const char Alphabet[] = {';', '\r', '\x01', 'a', '\xC3', '\n'};
    std::uniform_int_distribution<int> Wahl(0, 5);
    for (int Laenge = 0; Laenge < 40; ++Laenge) {
        for (int Versuch = 0; Versuch < 50; ++Versuch) {
            // The buffer has no terminator and no spare byte, so the length passed along is the
            // sole limit. Length 0 is a valid allocation too.
            auto Puffer = std::make_unique<char[]>(static_cast<std::size_t>(Laenge));
            for (int i = 0; i < Laenge; ++i)
                Puffer[static_cast<std::size_t>(i)] = Alphabet[Wahl(Zufall)];
            const std::string Text =
                TRangliste::FormatiereSieger({Puffer.get(), static_cast<std::size_t>(Laenge)});
            ASSERT_EQ(Text.substr(0, 2), "1\t");
        }
    }
}

TEST(GibMirSpielername, StopsOnTheSemicolonOrTheEnd) {
    // Position goes in as the start of the name and comes out as the place where the scan stopped:
    // from 2 it reaches the semicolon at index 6, which is not consumed.
    std::size_t Position = 2;
    EXPECT_EQ(TRangliste::GibMirSpielername("x\rLena;4", Position), "Lena");
    EXPECT_EQ(Position, 6u);
    Position = 1;
    EXPECT_EQ(TRangliste::GibMirSpielername("xabc", Position), "abc");
    EXPECT_EQ(Position, 4u);
    // A start beyond the text gives an empty name and is pulled back to the text's size, 4, so the
    // caller can go on using it as an index limit.
    Position = 9;
    EXPECT_EQ(TRangliste::GibMirSpielername("xabc", Position), "");
    EXPECT_EQ(Position, 4u);
}

// The lead byte 0xC3 is left out of the count, so ü, ß and Ä count once although they take two
// bytes. Other multi-byte characters count by their bytes: the euro sign has no 0xC3 and counts 3.
TEST(AnzahlZeichen, CountsBytesButTheLeadByteOfLatin1Letters) {
    EXPECT_EQ(TRangliste::AnzahlZeichen(""), 0);
    EXPECT_EQ(TRangliste::AnzahlZeichen("J\xC3\xBCrgen"), 6);
    EXPECT_EQ(TRangliste::AnzahlZeichen("\xC3\x9F\xC3\x84"), 2); // ßÄ
    EXPECT_EQ(TRangliste::AnzahlZeichen("\xE2\x82\xAC"), 3);     // euro sign
}

TEST(ZeigeRangliste, ShowsTheFormattedFile) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r\x01");
    // Handed over by address, so it has to outlive the ranking object that reports to it.
    TAufzeichnendeAnzeige Anzeige;
    TRangliste(DeutscheUmgebung(Verzeichnis.Datei(), &Anzeige)).ZeigeRangliste();
    ASSERT_EQ(Anzeige.Ranglisten.size(), 1u);
    EXPECT_EQ(Anzeige.Ranglisten[0], "1\tLena\t\t\t4\t18\t1250\t85,71\t14.12.2024 11:13:05\t");
    EXPECT_TRUE(Anzeige.Berichte.empty());
}

// ZeigeRangliste reads only the head of the file; the text must be the one of the whole file,
// whether the tenth line ends early, late, at a block boundary or not at all.
TEST(ZeigeRangliste, ReadsOnlyTheHeadButShowsWhatTheWholeFileGives) {
    // Hides the function of the same name inside this test. A row is the name plus 11 bytes,
    // carriage return included, and the letter changes from row to row so that a skipped or
    // repeated row shows.
    const auto Zeile = [](int i, std::size_t Namenslaenge) {
        return std::string(Namenslaenge, static_cast<char>('a' + i % 26)) + ";1;2;3;4;d\r";
    };
    const auto Datei = [&](int Zeilen, std::size_t Namenslaenge, std::string Schluss) {
        std::string Inhalt;
        for (int i = 0; i < Zeilen; ++i)
            Inhalt += Zeile(i, Namenslaenge);
        return Inhalt + Schluss;
    };
    // 4096 bytes up to and including the tenth line's carriage return.
    std::string Grenze = Datei(9, 400, "");
    // Nine rows of 411 bytes make 3699, so the name gets 4096 - 3699 - 11 = 386 letters and the
    // tenth row ends exactly at 4096.
    Grenze += Zeile(9, 4096 - Grenze.size() - 11);
    struct {
        const char* Name;
        std::string Inhalt;
    } const Faelle[] = {
        {"empty", ""},
        {"five lines", Datei(5, 8, "\x01")},
        {"ten lines", Datei(10, 8, "\x01")},
        {"eleven lines", Datei(11, 8, "\x01")},
        {"2000 lines", Datei(2000, 12, "\x01")},
        {"lines longer than the first block", Datei(12, 5000, "\x01")},
        {"tenth line ends at the block boundary", Grenze + "\x01"},
        {"tenth line ends at the block boundary, more follows", Grenze + Zeile(10, 3) + "\x01"},
        {"ten lines without end marker", Datei(10, 8, "")},
        {"garbage after ten lines", Datei(10, 8, std::string(9000, '\r'))},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), Fall.Inhalt);
        TAufzeichnendeAnzeige Anzeige;
        TRangliste(DeutscheUmgebung(Verzeichnis.Datei(), &Anzeige)).ZeigeRangliste();
        ASSERT_EQ(Anzeige.Ranglisten.size(), 1u);
        // The formatter run over the full content serves as the expected value, so this compares
        // the reading alone; the text itself is pinned by the FormatiereSieger tests.
        EXPECT_EQ(Anzeige.Ranglisten[0], TRangliste::FormatiereSieger(Fall.Inhalt));
    }
}

} // namespace
} // namespace fribo
