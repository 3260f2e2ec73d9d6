// The rows of a ranking file: each holds what the core's line reader gives, lines are numbered
// as the ranking window numbers them, pupils are told apart by the name's bytes, and the sort
// orders keep file order among equal keys in both directions.

#include "evaluation/ranglistendaten.h"
#include "results/ranglistenzeile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fribo {
namespace {

// LiesZeile() serves as the yardstick: the same lines go through it one by one and through
// TRanglistendaten as a whole file, with the same regional settings, and each row must agree. The
// lines mix whole ones with ones that have too few or too many fields, or text where a number
// belongs.
TEST(Ranglistendaten, EachRowHoldsWhatTheLineReaderGives) {
    const std::string Zeilen[] = {
        "Lena;4;18;1250;85,71;14.12.2024 11:13:05",
        "Ann;-3;1;-20;100.0;31.12.2023 23:59:59",
        "Ann; 3 ;1;20;7;d;überzählig",
        "Bad;1;1;300",
        "nur ein Name",
        "Bad;x;1;300;1;d",
        "Max;1;2;3;0,1;14.12.2024 11:13:05;sieben",
        "Max;;;;;",
    };
    std::string Inhalt;
    for (const std::string& Zeile : Zeilen)
        Inhalt += Zeile + "\r";
    const auto R = TRegionaleEinstellungen::Deutsch();
    const TRanglistendaten Daten(Inhalt + "\x01", R);
    const TDatumsformate Formate(R);
    // An ASSERT, because the loop reads Zeile(i) for every line. The closing \x01 must not count
    // as a ninth row.
    ASSERT_EQ(Daten.AnzahlZeilen(), std::size(Zeilen));
    for (std::size_t i = 0; i < std::size(Zeilen); ++i) {
        SCOPED_TRACE(Zeilen[i]);
        const TGespeicherteZeile Soll = LiesZeile(Zeilen[i], R.Dezimaltrenner);
        const TErgebniszeile& Ist = Daten.Zeile(i);
        EXPECT_EQ(Daten.Text(i), Zeilen[i]);
        EXPECT_EQ(Ist.Beschaedigt(), !Soll.Vollstaendig());
        EXPECT_EQ(Ist.Hat(STUFE_GELESEN), Soll.ZahlGelesen[0]);
        EXPECT_EQ(Ist.Hat(QUOTE_GELESEN), Soll.ZahlGelesen[3]);
        EXPECT_EQ(Ist.Hat(SECHS_FELDER), Soll.AnzahlFelder == ANZAHL_FELDER);
        // A number is compared only if the reader could read it; for an unread one this test sets
        // no value. The index runs one behind the fields: ZahlGelesen[2] belongs to Feld[3].
        if (Soll.ZahlGelesen[2]) {
            EXPECT_EQ(Ist.Erfolgszahl, Soll.Erfolgszahl);
        }
        if (Soll.ZahlGelesen[3]) {
            EXPECT_EQ(Ist.Quote, Soll.Quote);
        }
        // The date is the sixth field, so a row not counted as having six fields must carry
        // KEIN_ZEITPUNKT.
        EXPECT_EQ(Ist.Zeitpunkt, Soll.AnzahlFelder == ANZAHL_FELDER
                                     ? LiesZeitpunkt(Soll.Feld[5], Formate)
                                     : KEIN_ZEITPUNKT);
        EXPECT_EQ(Daten.Spieler(Ist.SpielerNr), Soll.Feld[0]);
    }
    // The loop shows only that both sides agree; these fixed values would also catch a mistake
    // that both share.
    EXPECT_EQ(Daten.AnzahlBeschaedigt(), 4u);
    EXPECT_NE(Daten.Zeile(0).Zeitpunkt, KEIN_ZEITPUNKT);
    EXPECT_EQ(Daten.Zeile(2).Zeitpunkt, KEIN_ZEITPUNKT); // "d" is no date
}

TEST(Ranglistendaten, RowsKeepTheirNumbersAndPupilsTheirRows) {
    const std::string Inhalt = "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r"
                               "\r"
                               "Tim;3;20;980;95,24;15.12.2024\r"
                               "lena;3;20;980;95,24;15.12.2024\r"
                               "Lena;x\r"
                               "Tim;1;2;3;4;5\r"
                               "Ömer"; // the last line without carriage return or end marker
    const TRanglistendaten Daten(Inhalt, TRegionaleEinstellungen::Deutsch());
    ASSERT_EQ(Daten.AnzahlZeilen(), 6u);
    const int Nummern[] = {1, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Daten.Zeile(i).Nummer, Nummern[i]);
    EXPECT_EQ(Daten.Text(4), "Tim;1;2;3;4;5");
    EXPECT_EQ(Daten.Text(5), "Ömer");
    EXPECT_EQ(Daten.Felder(0).Feld[5], "14.12.2024 11:13:05");

    // Four pupils: the name's bytes decide, so "lena" is not "Lena".
    ASSERT_EQ(Daten.AnzahlSpieler(), 4u);
    // Gives the row indices of a pupil, or an empty list for an unknown name. SucheSpieler()
    // reports that with a negative number, which must be caught before the cast, as -1 would turn
    // into 4294967295.
    const auto Zeilen = [&](std::string_view Name) {
        const std::int64_t Nr = Daten.SucheSpieler(Name);
        if (Nr < 0)
            return std::vector<std::uint32_t>{};
        const auto Liste = Daten.ZeilenVon(static_cast<std::uint32_t>(Nr));
        return std::vector<std::uint32_t>(Liste.begin(), Liste.end());
    };
    // Row 3 is the damaged "Lena;x": it still belongs to its pupil.
    EXPECT_EQ(Zeilen("Lena"), (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(Zeilen("Tim"), (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(Zeilen("lena"), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(Zeilen("Ömer"), (std::vector<std::uint32_t>{5}));
    EXPECT_TRUE(Zeilen("LENA").empty());
    EXPECT_EQ(Daten.Spielername(static_cast<std::uint32_t>(Daten.SucheSpieler("Ömer"))),
              QStringLiteral("Ömer"));
}

TEST(Ranglistendaten, OrdersKeepFileOrderAmongEqualKeys) {
    // Rows 0..6; equal Erfolgszahl in rows 1, 3 and 5, damaged and dateless rows.
    const std::string Inhalt = "Zoe;2;10;500;50;14.12.2024 10:00:00\r"  // 0
                               "anna;1;10;700;50;14.12.2024 09:00:00\r" // 1
                               "Bert;3;10;900;50;13.12.2024\r"          // 2
                               "Anna;1;10;700;50;gestern\r"             // 3
                               "Kaputt;x\r"                             // 4
                               "Anna;5;10;700;50;15.12.2024 08:00:00\r" // 5
                               "Schüler 10;1;1;100;1;14.12.2024\r"      // 6
                               "schüler 10;1;1;100;1;14.12.2024\r"      // 7
                               "\x01";
    const TRanglistendaten Daten(Inhalt, TRegionaleEinstellungen::Deutsch());
    struct TFall {
        TSpalte Spalte;
        bool Absteigend;
        std::vector<std::uint32_t> Erwartet;
    };
    // A descending order is not the ascending one read backwards. For ERFOLGSZAHL the rows 1, 3
    // and 5 share 700 and stay 1, 3, 5 both ways, where plain reversal would give 5, 3, 1. In
    // DATUM the rows 6 and 7 have no time and count as midnight, so they come before 09:00 of the
    // same day.
    const TFall Faelle[] = {
        {RANG, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {RANG, true, {7, 6, 5, 4, 3, 2, 1, 0}},
        // Unreadable values first when ascending, last when descending.
        {ERFOLGSZAHL, false, {4, 6, 7, 0, 1, 3, 5, 2}},
        {ERFOLGSZAHL, true, {2, 1, 3, 5, 0, 6, 7, 4}},
        {DATUM, false, {3, 4, 2, 6, 7, 1, 0, 5}},
        {DATUM, true, {5, 0, 1, 6, 7, 2, 3, 4}},
        // Alphabetical without regard to case; equal letters in another case by their bytes
        // ("Anna" before "anna").
        {SPIELER, false, {3, 5, 1, 2, 4, 6, 7, 0}},
        {STUFE, true, {5, 2, 0, 1, 3, 6, 7, 4}},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(std::to_string(Fall.Spalte) + (Fall.Absteigend ? " descending" : ""));
        EXPECT_EQ(Daten.Reihenfolge(Fall.Spalte, Fall.Absteigend), Fall.Erwartet);
        // Once asked for, an order is kept and reported as present.
        EXPECT_TRUE(Daten.HatReihenfolge(Fall.Spalte, Fall.Absteigend));
    }
    // No case above sorts by QUOTE, so its order must not exist yet, and asking whether it does
    // must not be taken for a request.
    EXPECT_FALSE(Daten.HatReihenfolge(QUOTE, false));
}

// A whole read must report its progress up to the last byte: 20000 lines of 41 bytes make 820000.
// The input is large so that a stop has something to cut off.
TEST(Ranglistendaten, AStoppedReadIsCut) {
    std::string Inhalt;
    for (int i = 0; i < 20000; ++i)
        Inhalt += "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r";
    std::atomic<std::size_t> Fortschritt{0};
    const TRanglistendaten Ganz(Inhalt, TRegionaleEinstellungen::Deutsch(), &Fortschritt);
    EXPECT_EQ(Ganz.AnzahlZeilen(), 20000u);
    EXPECT_EQ(Fortschritt.load(), Inhalt.size());
    // Set before the read begins, so the outcome does not hang on the timing of another thread.
    const std::atomic<bool> Abbruch{true};
    const TRanglistendaten Gestoppt(Inhalt, TRegionaleEinstellungen::Deutsch(), nullptr, &Abbruch);
    // Only fewer rows are asked for, not none: how many lines are read before the stop is noticed
    // is left open.
    EXPECT_LT(Gestoppt.AnzahlZeilen(), 20000u);
}

} // namespace
} // namespace fribo
