// Who gets which certificate: periods with a fixed today, places per level with ties, the
// levels chosen, a pupil in two levels.

#include "evaluation/urkunden/urkundendaten.h"
#include "fortschritt/beispiel.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace fribo {
namespace {

using testhilfen::Ergebnis;

// Chosen so that both the week, 28 December to 3 January, and the school year begun in August 2026
// reach back into the old year.
const QDate HEUTE(2027, 1, 2); // a Saturday

// Von and Bis both belong to the period. Heute is given per case, so edges other than the
// constant's day can be tried.
struct TSpannenfall {
    TUrkundenzeitraum Zeitraum;
    QDate Heute;
    QDate Von;
    QDate Bis;
    // Serves twice: as the expected text and as the trace that names the failing case.
    const char* Beschreibung;
};

TEST(Urkundenzeitraum, DerTagDieWocheOderDasSchuljahrMitHeute) {
    // The edges are the point: the week is asked for on its Monday, Saturday and Sunday and has to
    // be the same one. 31 July 2026 still belongs to 2025/26, 1 August 2026 starts 2026/27. In
    // 1999/00 the second year keeps its leading zero.
    const TSpannenfall Faelle[] = {
        {TUrkundenzeitraum::HEUTE, HEUTE, HEUTE, HEUTE, "am 02.01.2027"},
        {TUrkundenzeitraum::WOCHE, HEUTE, QDate(2026, 12, 28), QDate(2027, 1, 3),
         "in der Woche vom 28.12.2026 bis 03.01.2027"},
        {TUrkundenzeitraum::WOCHE, QDate(2026, 12, 28), QDate(2026, 12, 28), QDate(2027, 1, 3),
         "in der Woche vom 28.12.2026 bis 03.01.2027"},
        {TUrkundenzeitraum::WOCHE, QDate(2027, 1, 3), QDate(2026, 12, 28), QDate(2027, 1, 3),
         "in der Woche vom 28.12.2026 bis 03.01.2027"},
        {TUrkundenzeitraum::SCHULJAHR, HEUTE, QDate(2026, 8, 1), QDate(2027, 7, 31),
         "im Schuljahr 2026/27"},
        {TUrkundenzeitraum::SCHULJAHR, QDate(2026, 8, 1), QDate(2026, 8, 1), QDate(2027, 7, 31),
         "im Schuljahr 2026/27"},
        {TUrkundenzeitraum::SCHULJAHR, QDate(2026, 7, 31), QDate(2025, 8, 1), QDate(2026, 7, 31),
         "im Schuljahr 2025/26"},
        {TUrkundenzeitraum::SCHULJAHR, QDate(2000, 3, 1), QDate(1999, 8, 1), QDate(2000, 7, 31),
         "im Schuljahr 1999/00"},
    };
    for (const TSpannenfall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Beschreibung);
        const TTagesspanne Spanne = SpanneVon(Fall.Zeitraum, Fall.Heute);
        EXPECT_EQ(Spanne.Von, Fall.Von);
        EXPECT_EQ(Spanne.Bis, Fall.Bis);
        // toStdString makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(BeschreibeZeitraum(Fall.Zeitraum, Fall.Heute).toStdString(), Fall.Beschreibung);
    }
}

TEST(Urkundenzeitraum, LiestNurDieDreiWoerter) {
    // Upper and lower case do not matter, but the whole word has to match: a blank at the end or a
    // mere beginning such as "schul" gives an empty optional.
    EXPECT_EQ(LiesZeitraum(u"heute"), TUrkundenzeitraum::HEUTE);
    EXPECT_EQ(LiesZeitraum(u"Woche"), TUrkundenzeitraum::WOCHE);
    EXPECT_EQ(LiesZeitraum(u"SCHULJAHR"), TUrkundenzeitraum::SCHULJAHR);
    for (const char16_t* Falsch : {u"", u"monat", u"heute ", u"schul"})
        EXPECT_FALSE(LiesZeitraum(Falsch).has_value()) << QString::fromUtf16(Falsch).toStdString();
}

// The minutes are fixed, so hour 0 means 00:15:07 and hour 23 means 23:15:07. The cases use these
// two close to the edge of a day.
QDateTime Am(int Jahr, int Monat, int Tag, int Stunde = 10) {
    return QDateTime(QDate(Jahr, Monat, Tag), QTime(Stunde, 15, 7));
}

// The certificates as text: "Name Stufe:Platz@Erfolgszahl …", one per page, "|" between.
std::string AlsText(const std::vector<TUrkunde>& Urkunden, const TRanglistendaten& Daten) {
    // One string holds the order of the pages, the order of the levels on a page, places and
    // points, so a single comparison covers them.
    QStringList Seiten;
    for (const TUrkunde& Urkunde : Urkunden) {
        // The points are looked up through the row number kept in the certificate. A certificate
        // that points to the wrong row shows up even if its place is right.
        QString Seite = Urkunde.Name;
        for (const TStufenplatz& Platz : Urkunde.Stufen)
            Seite += QStringLiteral(" %1:%2@%3")
                         .arg(Platz.Stufe)
                         .arg(Platz.Platz)
                         .arg(Daten.Zeile(Platz.Zeile).Erfolgszahl);
        Seiten << Seite;
    }
    // An empty list joins to an empty string, which is what the last case expects.
    return Seiten.join(QLatin1Char('|')).toStdString();
}

// One table of results with the period and levels asked for. Lines are given out of order where
// the ranking itself is tested.
struct TVerteilfall {
    const char* Was;
    testhilfen::TZeilen Zeilen;
    TUrkundenzeitraum Zeitraum;
    // Empty stands for all levels, not for none.
    std::set<int> Stufen;
    const char* Erwartet;
};

TEST(Urkundenverteilung, PlaetzeJeStufeNachDerRanglistenregel) {
    // In the first case Emil counts with 700, not 500. Carl and Dora tie at 500 points and rate
    // 84, so 22 right answers beat 21. In the two-level case pages go by best place, then by
    // level: Bert (level 2), Anna (4) and Emil (5) are first, then Carl (2) and Dora (4) as
    // seconds. On Emil's page both places are first, and level 5 with 600 points stands before
    // level 1 with 60.
    const TVerteilfall Faelle[] = {
        {"the best result of each pupil counts; points, then rate, then right answers",
         {Ergebnis("Emil", Am(2026, 9, 1), 2, 20, 500, 80),
          Ergebnis("Dora", Am(2026, 9, 2), 2, 21, 500, 84),
          Ergebnis("Carl", Am(2026, 9, 3), 2, 22, 500, 84),
          Ergebnis("Emil", Am(2026, 10, 1), 2, 30, 700, 90),
          Ergebnis("Bert", Am(2026, 9, 4), 2, 10, 300, 50),
          Ergebnis("Anna", Am(2026, 9, 5), 2, 12, 320, 50)},
         TUrkundenzeitraum::SCHULJAHR,
         {},
         "Emil 2:1@700|Carl 2:2@500|Dora 2:3@500|Anna 2:4@320|Bert 2:5@300"},
        {"equal results share a place, the next place is left out",
         {Ergebnis("Anna", Am(2026, 12, 1), 1, 20, 500, 90),
          Ergebnis("Bert", Am(2026, 12, 1), 1, 20, 500, 90),
          Ergebnis("Carl", Am(2026, 12, 2), 1, 18, 400, 90),
          Ergebnis("Dora", Am(2026, 12, 2), 1, 18, 400, 90),
          Ergebnis("Emil", Am(2026, 12, 3), 1, 10, 100, 40)},
         TUrkundenzeitraum::SCHULJAHR,
         {},
         "Anna 1:1@500|Bert 1:1@500|Carl 1:3@400|Dora 1:3@400|Emil 1:5@100"},
        {"today: yesterday's better result does not count",
         {Ergebnis("Anna", Am(2027, 1, 1, 23), 3, 30, 900, 99),
          Ergebnis("Anna", Am(2027, 1, 2, 0), 3, 10, 200, 50),
          Ergebnis("Bert", Am(2027, 1, 2, 23), 3, 12, 250, 50),
          Ergebnis("Carl", Am(2027, 1, 1), 3, 12, 250, 50)},
         TUrkundenzeitraum::HEUTE,
         {},
         "Bert 3:1@250|Anna 3:2@200"},
        {"this week from Monday to Sunday; the Sunday before and the Monday after not",
         {Ergebnis("Anna", Am(2026, 12, 27, 22), 3, 30, 900, 99),
          Ergebnis("Bert", Am(2026, 12, 28, 8), 3, 12, 250, 50),
          Ergebnis("Carl", Am(2027, 1, 3, 23), 3, 12, 240, 50),
          Ergebnis("Dora", Am(2027, 1, 4, 0), 3, 12, 990, 50)},
         TUrkundenzeitraum::WOCHE,
         {},
         "Bert 3:1@250|Carl 3:2@240"},
        {"the school year from 1 August to 31 July",
         {Ergebnis("Anna", Am(2026, 7, 31, 23), 3, 30, 900, 99),
          Ergebnis("Bert", Am(2026, 8, 1, 0), 3, 12, 250, 50),
          Ergebnis("Carl", Am(2027, 8, 1, 0), 3, 12, 990, 50)},
         TUrkundenzeitraum::SCHULJAHR,
         {},
         "Bert 3:1@250"},
        {"only the levels chosen",
         {Ergebnis("Anna", Am(2026, 9, 1), 1, 30, 900, 99),
          Ergebnis("Bert", Am(2026, 9, 1), 2, 12, 250, 50),
          Ergebnis("Carl", Am(2026, 9, 1), 3, 12, 200, 50),
          Ergebnis("Anna", Am(2026, 9, 2), 3, 12, 100, 50)},
         TUrkundenzeitraum::SCHULJAHR,
         {2, 3},
         "Bert 2:1@250|Carl 3:1@200|Anna 3:2@100"},
        {"a pupil in two levels: one page, the better place first",
         {Ergebnis("Anna", Am(2026, 9, 1), 2, 10, 100, 50),
          Ergebnis("Bert", Am(2026, 9, 1), 2, 20, 400, 70),
          Ergebnis("Carl", Am(2026, 9, 1), 2, 20, 300, 70),
          Ergebnis("Dora", Am(2026, 9, 1), 2, 20, 200, 70),
          Ergebnis("Anna", Am(2026, 9, 2), 4, 20, 800, 70),
          Ergebnis("Dora", Am(2026, 9, 2), 4, 20, 600, 70),
          Ergebnis("Emil", Am(2026, 9, 2), 5, 20, 600, 70),
          Ergebnis("Emil", Am(2026, 9, 3), 1, 20, 60, 70)},
         TUrkundenzeitraum::SCHULJAHR,
         {},
         "Bert 2:1@400|Anna 4:1@800 2:4@100|Emil 5:1@600 1:1@60|Carl 2:2@300|"
         "Dora 4:2@600 2:3@200"},
        {"damaged and undated lines count for nobody",
         {testhilfen::BeschaedigtesErgebnis("Anna", "90", "05.09.2026"),
          testhilfen::ErgebnisOhneDatum("Bert", 2, 20, 900, 90),
          Ergebnis("Carl", Am(2026, 9, 1), 2, 5, 50, 20)},
         TUrkundenzeitraum::SCHULJAHR,
         {},
         "Carl 2:1@50"},
        {"nobody in the period",
         {Ergebnis("Anna", Am(2025, 9, 1), 2, 5, 50, 20)},
         TUrkundenzeitraum::SCHULJAHR,
         {},
         ""},
    };
    for (const TVerteilfall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Was);
        // Has to live until the comparison is done, because Daten below is a reference into what
        // it holds.
        const TSchuelerErgebnisse Geladen = testhilfen::Lade(Fall.Zeilen);
        const TRanglistendaten& Daten = *Geladen.Daten;
        // The periods are taken around the fixed HEUTE, so the week is that of 28 December 2026
        // and the school year 2026/27. AlsText gets the same table, since the row numbers refer to
        // it.
        EXPECT_EQ(
            AlsText(VerteileUrkunden(Daten, SpanneVon(Fall.Zeitraum, HEUTE), Fall.Stufen), Daten),
            Fall.Erwartet);
    }
}

TEST(Urkundenverteilung, StufenImZeitraum) {
    // Anna's result of 1 July 2026 belongs to the school year before, so level 1 is missing from
    // the answer. Dora's damaged line adds no level either.
    const TSchuelerErgebnisse Geladen =
        testhilfen::Lade({Ergebnis("Anna", Am(2026, 7, 1), 1, 30, 900, 99),
                          Ergebnis("Bert", Am(2026, 9, 1), 4, 12, 250, 50),
                          Ergebnis("Carl", Am(2026, 9, 1), 2, 12, 200, 50),
                          testhilfen::BeschaedigtesErgebnis("Dora", "90", "05.09.2026")});
    // A std::set is sorted, so 2 comes before 4 although level 4 stands first in the table.
    EXPECT_EQ(StufenImZeitraum(*Geladen.Daten, SpanneVon(TUrkundenzeitraum::SCHULJAHR, HEUTE)),
              (std::set<int>{2, 4}));
}

} // namespace
} // namespace fribo
