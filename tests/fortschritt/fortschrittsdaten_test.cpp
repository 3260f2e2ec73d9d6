// What the progress chart and the summary show of one pupil, without drawing.

#include "evaluation/fortschritt/fortschrittsdaten.h"
#include "fortschritt/beispiel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fribo {
namespace {

using testhilfen::BeschaedigtesErgebnis;
using testhilfen::Ergebnis;
using testhilfen::Lade;

QDateTime Zeit(int Tag, int Monat, int Jahr, int Stunde = 12, int Minute = 0) {
    return QDateTime(QDate(Jahr, Monat, Tag), QTime(Stunde, Minute));
}

// Level, right answers and the rate of 50.0 are fixed; the test of the summary counts that 50.0 in
// its average.
std::string OhneDatum(int Erfolgszahl) {
    return testhilfen::ErgebnisOhneDatum(QStringLiteral("Lena"), 1, 10, Erfolgszahl, 50.0);
}

// Rows that can be drawn become points in the order of time; the others are left out and counted
// by kind. The damaged row carries a readable date, which does not get it drawn.
TEST(Fortschritt, PunkteStehenInZeitfolgeUndAuslassungenWerdenGetrenntGezaehlt) {
    // In the file's order, best first, as the table model hands them out.
    const TSchuelerErgebnisse Ergebnisse = Lade({
        Ergebnis(QStringLiteral("Lena"), Zeit(14, 12, 2024, 11, 13), 4, 18, 1250, 85.71),
        OhneDatum(1100),
        Ergebnis(QStringLiteral("Lena"), Zeit(2, 3, 2024), 2, 20, 980, 95.24),
        BeschaedigtesErgebnis(QStringLiteral("Lena"), QStringLiteral("x"),
                              QStringLiteral("01.02.2024 10:00:00")),
        Ergebnis(QStringLiteral("Lena"), Zeit(9, 9, 2024, 8, 30), 2, 15, 700, 60.0),
    });
    const TFortschrittsdaten Daten = BerechneFortschritt(Ergebnisse);

    ASSERT_EQ(Daten.Punkte.size(), 3u);
    // Nummer is the place in the file, counted from 1 with the omitted rows included: 2 March is
    // row 3, 9 September row 5, 14 December row 1.
    EXPECT_EQ(Daten.Punkte[0].Nummer, 3);
    EXPECT_EQ(Daten.Punkte[1].Nummer, 5);
    EXPECT_EQ(Daten.Punkte[2].Nummer, 1);
    // The horizontal place is the time in milliseconds since 1970 as a double. Such values lie far
    // below 2^53, so the conversion is exact and EXPECT_EQ may be used.
    EXPECT_EQ(DatumsX(Daten.Punkte[2]),
              static_cast<double>(Zeit(14, 12, 2024, 11, 13).toMSecsSinceEpoch()));
    EXPECT_EQ(Daten.Punkte[2].Erfolgszahl, 1250);
    EXPECT_DOUBLE_EQ(Daten.Punkte[2].Quote, 85.71);
    EXPECT_EQ(Daten.Stufen, (std::vector<int>{2, 4}));
    // An index into Punkte, not a row of the file: the result with 1250 stands first in the file
    // but last in time.
    EXPECT_EQ(Daten.Bester, 2);
    EXPECT_EQ(Daten.OhneDatum, 1);
    EXPECT_EQ(Daten.Beschaedigt, 1);
    EXPECT_EQ(
        FormatiereAuslassungen(Daten),
        "1 Ergebnis ohne lesbares Datum und 1 beschädigtes Ergebnis sind nicht eingezeichnet.");
}

TEST(Fortschritt, OhneEinzeichenbareErgebnisseGibtEsKeinenPunkt) {
    // No rows at all and rows without a date have to give the same empty result, with -1 for no
    // best point. They differ in the counter, 0 against 2.
    for (const TSchuelerErgebnisse& Ergebnisse :
         {TSchuelerErgebnisse{}, Lade({OhneDatum(5), OhneDatum(7)})}) {
        const TFortschrittsdaten Daten = BerechneFortschritt(Ergebnisse);
        EXPECT_TRUE(Daten.Punkte.empty());
        EXPECT_TRUE(Daten.Stufen.empty());
        EXPECT_EQ(Daten.Bester, -1);
        EXPECT_EQ(Daten.OhneDatum, static_cast<int>(Ergebnisse.size()));
    }
}

// The success number decides first, then the rate, then the number of right answers; in a full tie
// the earlier result wins. So 901 beats 900 despite a rate of 20 against 100, and at 900 each a
// rate of 90.5 beats 90 despite 10 right answers against 30.
TEST(Fortschritt, BestesErgebnisFolgtDerRanglisteUndBeiGleichstandDemFruehesten) {
    struct TFall {
        const char* Was;
        int ErfolgszahlA, RichtigeA;
        double QuoteA;
        int ErfolgszahlB, RichtigeB;
        double QuoteB;
        int Bester; // 0: A (the earlier one), 1: B
    };
    const TFall Faelle[] = {
        {"hoehere Erfolgszahl", 900, 30, 100.0, 901, 10, 20.0, 1},
        {"niedrigere Erfolgszahl", 901, 10, 20.0, 900, 30, 100.0, 0},
        {"gleiche Erfolgszahl, hoehere Quote", 900, 30, 90.0, 900, 10, 90.5, 1},
        {"gleiche Erfolgszahl und Quote, mehr Richtige", 900, 20, 90.0, 900, 21, 90.0, 1},
        {"alles gleich: das fruehere", 900, 20, 90.0, 900, 20, 90.0, 0},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Was);
        // B first, as the file may order them; A is the earlier result.
        const TSchuelerErgebnisse Ergebnisse = Lade({
            Ergebnis(QStringLiteral("Tim"), Zeit(5, 5, 2024), 3, Fall.RichtigeB, Fall.ErfolgszahlB,
                     Fall.QuoteB),
            Ergebnis(QStringLiteral("Tim"), Zeit(4, 5, 2024), 3, Fall.RichtigeA, Fall.ErfolgszahlA,
                     Fall.QuoteA),
        });
        // B is written first but dated a day later, so A is point 0 after sorting. In the full
        // tie, the expected 0 shows that time decides and not the file's order.
        EXPECT_EQ(BerechneFortschritt(Ergebnisse).Bester, Fall.Bester);
    }
}

// A step is a whole number: 1, 2, 2.5 or 5 times a power of ten.
bool IstRundeSchrittweite(double Schritt) {
    // Splits the step into a power of ten and a leading part: 250 gives 100 and 2.5. The 1e-9
    // keeps an exact power of ten, whose logarithm may come out a trace too small, from dropping
    // to the power beneath.
    const double Groessenordnung = std::pow(10.0, std::floor(std::log10(Schritt) + 1e-9));
    const double Anteil = Schritt / Groessenordnung;
    const auto Ist = [Anteil](double Wert) { return std::abs(Anteil - Wert) < 1e-9; };
    // The check for a whole number rejects 2.5 itself, while 25 and 250 pass. Zero and negative
    // steps fail at the first condition, whatever the logarithm made of them.
    return Schritt >= 1.0 && Schritt == std::floor(Schritt) &&
           (Ist(1.0) || Ist(2.0) || Ist(2.5) || Ist(5.0));
}

// The figures go with their result when the points are put in the order of time, and a point
// reads with them, or without them where the record has none.
TEST(Fortschritt, PunkteTragenSekundenUndKommazahlenIhresErgebnisses) {
    const TSchuelerErgebnisse Ergebnisse = Lade({
        Ergebnis(QStringLiteral("Lena"), Zeit(14, 12, 2024, 11, 13), 4, 18, 1250, 85.71),
        Ergebnis(QStringLiteral("Lena"), Zeit(2, 3, 2024, 9, 5), 2, 20, 980, 95.24),
        Ergebnis(QStringLiteral("Lena"), Zeit(9, 9, 2024, 0, 0), 3, 15, 700, 60.0),
        Ergebnis(QStringLiteral("Lena"), Zeit(1, 10, 2024, 8, 0), 3, 16, 750, 64.0),
    });
    // Row 0 (14 December) gets 10 s with decimals, row 1 (2 March) 7 s without, the other two get
    // nothing. In the order of time these figures belong to points 3 and 0, so they have to move
    // along with their results.
    const auto Angaben = testhilfen::Angaben(Ergebnisse, {{0, 10, true}, {1, 7, false}});
    const TFortschrittsdaten Daten = BerechneFortschritt(Ergebnisse, {}, Angaben.get());

    // There is one entry per point, even where no figures are known, so the same index serves
    // Punkte and Angaben. A single result with decimals is enough to set MitKommazahlen.
    ASSERT_EQ(Daten.Angaben.size(), 4u);
    EXPECT_TRUE(Daten.MitKommazahlen);
    const char* const Erwartet[] = {
        "02.03.2024 09:05 – Stufe 2, 7 s je Aufgabe, ohne Kommazahlen: Erfolgszahl 980, "
        "Quote 95,24 %",
        // Stored without a time of day.
        "09.09.2024 – Stufe 3: Erfolgszahl 700, Quote 60,00 %",
        "01.10.2024 08:00 – Stufe 3: Erfolgszahl 750, Quote 64,00 %",
        "14.12.2024 11:13 – Stufe 4, 10 s je Aufgabe, mit Kommazahlen: Erfolgszahl 1250, "
        "Quote 85,71 %",
    };
    for (std::size_t k = 0; k < Daten.Punkte.size(); ++k)
        EXPECT_EQ(BeschreibePunkt(Daten, k), QString::fromUtf8(Erwartet[k])) << k;

    // Figures made for other data (the file before a reload) are not taken.
    const TFortschrittsdaten Fremd = BerechneFortschritt(
        Lade({Ergebnis(QStringLiteral("Lena"), Zeit(14, 12, 2024, 11, 13), 4, 18, 1250, 85.71)}),
        {}, Angaben.get());
    // The row is equal to row 0 of the first data, which has figures. Neither the same content nor
    // the same row number may be enough to take them over; the point gets an entry marked as
    // unknown.
    ASSERT_EQ(Fremd.Angaben.size(), 1u);
    EXPECT_FALSE(Fremd.Angaben[0].Bekannt());
    EXPECT_FALSE(Fremd.MitKommazahlen);
}

TEST(Fortschritt, WertachsenUmfassenAlleWerteMitRandUndRundenStrichen) {
    // The two lists run in parallel and need at least one value, since the smallest and the
    // largest are dereferenced below.
    struct TFall {
        const char* Was;
        std::vector<int> Erfolgszahlen;
        std::vector<double> Quoten;
    };
    const TFall Faelle[] = {
        {"ein Ergebnis", {1250}, {85.71}},
        {"alle gleich", {800, 800, 800}, {50.0, 50.0, 50.0}},
        {"alle null", {0, 0}, {0.0, 0.0}},
        {"kleine Spanne", {10, 12}, {100.0, 100.0}},
        {"grosse Spanne", {3, 4711, 2500}, {12.5, 99.99, 100.0}},
        {"Spanne fuer Schritte von 250", {183, 1299}, {40.0, 90.0}},
        {"Spanne fuer Schritte von 2,5 (zu klein)", {100, 111}, {40.0, 90.0}},
        {"negativ und ueber hundert Prozent", {-40, 60}, {-10.0, 120.0}},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Was);
        testhilfen::TZeilen Zeilen;
        for (std::size_t Index = 0; Index < Fall.Erfolgszahlen.size(); ++Index)
            Zeilen.push_back(Ergebnis(QStringLiteral("Tim"),
                                      Zeit(1 + static_cast<int>(Index), 6, 2024), 1, 10,
                                      Fall.Erfolgszahlen[Index], Fall.Quoten[Index]));
        const TFortschrittsdaten Daten = BerechneFortschritt(Lade(Zeilen));
        const auto [Kleinste, Groesste] =
            std::minmax_element(Fall.Erfolgszahlen.begin(), Fall.Erfolgszahlen.end());
        const TWertachse& Erfolg = Daten.Erfolgsachse;
        // Every point lies strictly inside, so no marker is cut by the plot's edge.
        EXPECT_LT(Erfolg.Von, *Kleinste);
        EXPECT_GT(Erfolg.Bis, *Groesste);
        EXPECT_TRUE(IstRundeSchrittweite(Erfolg.Schritt)) << Erfolg.Schritt;
        // At least two ticks, and about five intervals at most.
        const double Striche =
            std::floor(Erfolg.Bis / Erfolg.Schritt) - std::ceil(Erfolg.Von / Erfolg.Schritt) + 1;
        // Counts the multiples of the step between the ends. An axis from 1105 to 1412.5 with
        // steps of 50 has floor(28.25) - ceil(22.1) + 1 = 28 - 23 + 1 = 6 ticks, from 1150 to
        // 1400.
        EXPECT_GE(Striche, 2.0);
        EXPECT_LE(Striche, 8.0);
        // No negative tick for success numbers that are never negative.
        if (*Kleinste >= 0) {
            // The margin may take the axis below zero, but by less than one step, so that the
            // multiple -Schritt falls outside.
            EXPECT_GT(Erfolg.Von, -Erfolg.Schritt);
        }

        const TWertachse& Quote = Daten.Quotenachse;
        for (const double Wert : Fall.Quoten) {
            EXPECT_LT(Quote.Von, Wert);
            EXPECT_GT(Quote.Bis, Wert);
        }
        // The rate axis reaches beyond 0 and 100 even when the rates span just 40 to 90. Rates
        // outside that range, such as -10 and 120, have to widen it.
        EXPECT_LT(Quote.Von, 0.0);
        EXPECT_GT(Quote.Bis, 100.0);
        EXPECT_TRUE(IstRundeSchrittweite(Quote.Schritt)) << Quote.Schritt;
    }
}

TEST(Fortschritt, WertachseEinesEinzelnenErgebnisses) {
    const TFortschrittsdaten Daten = BerechneFortschritt(
        Lade({Ergebnis(QStringLiteral("Lena"), Zeit(14, 12, 2024), 4, 18, 1250, 85.71)}));
    // A flat line gets a fifth of its value as span: 1125..1375, ticks every 50.
    EXPECT_DOUBLE_EQ(Daten.Erfolgsachse.Von, 1125.0 - 0.08 * 250.0);
    // The margins are shares of the span of 250: 0.08 of it, or 20, below gives 1105, and 0.15 of
    // it, or 37.5, above gives 1412.5.
    EXPECT_DOUBLE_EQ(Daten.Erfolgsachse.Bis, 1375.0 + 0.15 * 250.0);
    EXPECT_DOUBLE_EQ(Daten.Erfolgsachse.Schritt, 50.0);
    // The rate of 85.71 leaves no trace here: the axis is 0 to 100 with a margin of 5 at both
    // ends.
    EXPECT_DOUBLE_EQ(Daten.Quotenachse.Von, -5.0);
    EXPECT_DOUBLE_EQ(Daten.Quotenachse.Bis, 105.0);
    EXPECT_DOUBLE_EQ(Daten.Quotenachse.Schritt, 20.0);
}

// With today given, the axis runs to today's noon, so that a long gap after the last result
// shows; its ticks still fall on noons, and a today before the last result changes nothing.
TEST(Fortschritt, DatumsachseReichtBisHeute) {
    struct TFall {
        const char* Was;
        QDate Heute;
        QDate BisHoechstens; // the axis ends on this day or before
    };
    // Both results are at 8:00, so noon of the last day already lies after the last result and can
    // end the axis if today is that day.
    const QDateTime Erster = Zeit(1, 9, 2026, 8, 0);
    const QDateTime Letzter = Zeit(10, 9, 2026, 8, 0);
    const TFall Faelle[] = {
        {"drei Monate Pause", QDate(2026, 12, 16), QDate(2026, 12, 31)},
        {"heute ist der letzte Tag", QDate(2026, 9, 10), QDate(2026, 9, 12)},
        {"heute vor dem letzten Ergebnis", QDate(2026, 9, 5), QDate(2026, 9, 12)},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Was);
        const TFortschrittsdaten Daten =
            BerechneFortschritt(Lade({Ergebnis(QStringLiteral("Tim"), Erster, 4, 10, 1000, 50.0),
                                      Ergebnis(QStringLiteral("Tim"), Letzter, 4, 10, 800, 50.0)}),
                                Fall.Heute);
        // Fewer intervals make the axis coarser, yet its end has to stay within BisHoechstens down
        // to a single interval. AchsenendeVon takes the end to reach from Daten, which was
        // computed with Heute.
        for (int Hoechstens = HOECHSTENS_DATUMSINTERVALLE; Hoechstens >= 1; --Hoechstens) {
            SCOPED_TRACE(Hoechstens);
            const TDatumsachse Achse =
                BerechneDatumsachse(Erster, Letzter, Hoechstens, AchsenendeVon(Daten));
            EXPECT_LT(Achse.Von, Erster);
            EXPECT_GT(Achse.Bis, Letzter);
            EXPECT_GE(Achse.Bis, QDateTime(Fall.Heute, QTime(12, 0)));
            EXPECT_LE(Achse.Bis.date(), Fall.BisHoechstens);
            EXPECT_EQ(Achse.Bis.time(), QTime(12, 0));
            // Striche - 1 is the number of intervals. The days between the ends have to divide by
            // it without remainder, or the inner ticks would miss noon.
            EXPECT_EQ(Achse.Von.date().daysTo(Achse.Bis.date()) % (Achse.Striche - 1), 0);
        }
        EXPECT_GE(Daten.Datumsachse.Bis, QDateTime(Fall.Heute, QTime(12, 0)));
    }
}

TEST(Fortschritt, DatumsstricheFallenAufDenMittagGanzerTage) {
    // Zeiten has to be in rising order, because front and back serve below as the first and the
    // last result.
    struct TFall {
        const char* Was;
        std::vector<QDateTime> Zeiten;
        int Striche; // expected number of ticks
    };
    // 8:00 and 17:00 on 14 December lie on either side of noon, so one day from noon to noon
    // cannot hold both; the noons of 13, 14 and 15 December give three ticks. 23:59 and 0:01 fit
    // between two neighbouring noons, hence two.
    const TFall Faelle[] = {
        {"ein Ergebnis am Vormittag", {Zeit(14, 12, 2024, 11, 13)}, 3},
        {"zwei am selben Tag", {Zeit(14, 12, 2024, 8, 0), Zeit(14, 12, 2024, 17, 0)}, 3},
        {"kurz vor und nach Mitternacht", {Zeit(31, 12, 2024, 23, 59), Zeit(1, 1, 2025, 0, 1)}, 2},
        {"eine Woche", {Zeit(2, 9, 2024, 9, 0), Zeit(9, 9, 2024, 9, 0)}, 6},
        {"ueber die Sommerzeit", {Zeit(20, 3, 2024, 10, 0), Zeit(2, 4, 2024, 10, 0)}, 6},
        {"ueber die Winterzeit", {Zeit(15, 10, 2024, 10, 0), Zeit(15, 11, 2024, 10, 0)}, 7},
        {"zwei Jahre", {Zeit(1, 1, 2023, 9, 0), Zeit(5, 6, 2023), Zeit(31, 12, 2024, 15, 0)}, 7},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Was);
        testhilfen::TZeilen Zeilen;
        for (const QDateTime& Zeitpunkt : Fall.Zeiten)
            Zeilen.push_back(Ergebnis(QStringLiteral("Tim"), Zeitpunkt, 1, 10, 100, 50.0));
        EXPECT_EQ(BerechneFortschritt(Lade(Zeilen)).Datumsachse.Striche, Fall.Striche);
        // A narrow chart asks for fewer intervals; the rules stay the same.
        for (int Hoechstens = HOECHSTENS_DATUMSINTERVALLE; Hoechstens >= 1; --Hoechstens) {
            SCOPED_TRACE(Hoechstens);
            const TDatumsachse Achse =
                BerechneDatumsachse(Fall.Zeiten.front(), Fall.Zeiten.back(), Hoechstens);
            EXPECT_GE(Achse.Striche, 2);
            // With n intervals there are n + 1 ticks. At Hoechstens = 1 this and the check above
            // leave exactly two, the ends of the axis.
            EXPECT_LE(Achse.Striche, Hoechstens + 1);
            EXPECT_EQ(Achse.Von.time(), QTime(12, 0));
            EXPECT_EQ(Achse.Bis.time(), QTime(12, 0));
            EXPECT_LT(Achse.Von, Fall.Zeiten.front());
            EXPECT_GT(Achse.Bis, Fall.Zeiten.back());
            // The axis puts its ticks evenly between its ends; each one must land on a noon,
            // give or take the hour of a change of daylight saving time, so its label names
            // its day.
            const qint64 Tage = Achse.Von.date().daysTo(Achse.Bis.date());
            // Fatal, because the expected day below is computed with a whole-number division that
            // is exact when this holds.
            ASSERT_EQ(Tage % (Achse.Striche - 1), 0);
            // msecsTo measures elapsed time. Across a clock change that is an hour more or less
            // than Tage times 24 hours, and an even spread then puts inner ticks slightly off
            // noon, which the range from 11:00 to 13:00 allows.
            const qint64 Spanne = Achse.Von.msecsTo(Achse.Bis);
            for (int Strich = 0; Strich < Achse.Striche; ++Strich) {
                // Multiplying before dividing keeps the rounding below a millisecond and puts the
                // last tick exactly on Achse.Bis.
                const QDateTime Stelle = Achse.Von.addMSecs(Spanne * Strich / (Achse.Striche - 1));
                EXPECT_EQ(Stelle.date(),
                          Achse.Von.date().addDays(Tage * Strich / (Achse.Striche - 1)));
                EXPECT_GE(Stelle.time(), QTime(11, 0));
                EXPECT_LE(Stelle.time(), QTime(13, 0));
            }
        }
    }
}

TEST(Fortschritt, AuslassungshinweisNenntBeideArtenInEinzahlUndMehrzahl) {
    struct TFall {
        int OhneDatum, Beschaedigt;
        const char* Text;
    };
    const TFall Faelle[] = {
        {0, 0, ""},
        {1, 0, "1 Ergebnis ohne lesbares Datum ist nicht eingezeichnet."},
        {3, 0, "3 Ergebnisse ohne lesbares Datum sind nicht eingezeichnet."},
        {0, 1, "1 beschädigtes Ergebnis ist nicht eingezeichnet."},
        {0, 2, "2 beschädigte Ergebnisse sind nicht eingezeichnet."},
        {2, 5,
         "2 Ergebnisse ohne lesbares Datum und 5 beschädigte Ergebnisse sind nicht "
         "eingezeichnet."},
    };
    for (const TFall& Fall : Faelle) {
        // Filled by hand, since the two counters are enough for the text. One of each kind already
        // takes the plural "sind", as the first test shows.
        TFortschrittsdaten Daten;
        Daten.OhneDatum = Fall.OhneDatum;
        Daten.Beschaedigt = Fall.Beschaedigt;
        EXPECT_EQ(FormatiereAuslassungen(Daten), QString::fromUtf8(Fall.Text));
    }
}

// All five rows count as Wettbewerbe. The damaged one gives no figures; the undated one gives its
// success number and rate but cannot be the latest.
TEST(Zusammenfassung, ZaehltAllesUndRechnetNurMitLesbarenZahlen) {
    const TSchuelerErgebnisse Ergebnisse = Lade({
        Ergebnis(QStringLiteral("Lena"), Zeit(1, 3, 2024), 4, 18, 1250, 85.71),
        Ergebnis(QStringLiteral("Lena"), Zeit(9, 3, 2024), 3, 20, 980, 95.24),
        OhneDatum(1300),
        BeschaedigtesErgebnis(QStringLiteral("Lena"), QStringLiteral("x"),
                              QStringLiteral("10.03.2024 10:00:00")),
        Ergebnis(QStringLiteral("Lena"), Zeit(5, 3, 2024), 3, 10, 400, 40.0),
    });
    const TZusammenfassung Zusammenfassung = BerechneZusammenfassung(Ergebnisse);
    EXPECT_EQ(Zusammenfassung.Wettbewerbe, 5);
    EXPECT_EQ(Zusammenfassung.Beschaedigt, 1);
    EXPECT_EQ(Zusammenfassung.BesteErfolgszahl, 1300);
    // The latest readable date, not the last line; the damaged line's date does not count.
    EXPECT_EQ(Zusammenfassung.LetzteErfolgszahl, 980);
    EXPECT_EQ(Zusammenfassung.LetzterZeitpunkt, Zeit(9, 3, 2024));
    // Fatal, because the optional is dereferenced below.
    ASSERT_TRUE(Zusammenfassung.DurchschnittlicheQuote);
    // 270.95 / 4 = 67.7375, which is shown as 67,74. The 50.0 comes from the undated row, and the
    // damaged row is missing from the divisor as well.
    EXPECT_DOUBLE_EQ(*Zusammenfassung.DurchschnittlicheQuote, (85.71 + 95.24 + 50.0 + 40.0) / 4.0);
    EXPECT_EQ(FormatiereQuote(*Zusammenfassung.DurchschnittlicheQuote), "67,74");
}

// A value that cannot be determined stays empty instead of becoming 0, which could be taken for a
// real success number.
TEST(Zusammenfassung, OhneLesbareZahlenBleibenDieWerteLeer) {
    const TZusammenfassung Leer = BerechneZusammenfassung({});
    EXPECT_EQ(Leer.Wettbewerbe, 0);
    EXPECT_FALSE(Leer.BesteErfolgszahl);
    EXPECT_FALSE(Leer.LetzteErfolgszahl);
    EXPECT_FALSE(Leer.DurchschnittlicheQuote);

    // An undated result can be the best one but not the latest.
    const TZusammenfassung NurUndatiert = BerechneZusammenfassung(Lade({OhneDatum(10)}));
    EXPECT_EQ(NurUndatiert.BesteErfolgszahl, 10);
    EXPECT_FALSE(NurUndatiert.LetzteErfolgszahl);
}

// Two decimals in each case: 85.714 is rounded to them and 2.5 filled up with a zero.
TEST(Zusammenfassung, QuoteMitDezimalkomma) {
    EXPECT_EQ(FormatiereQuote(85.714), "85,71");
    EXPECT_EQ(FormatiereQuote(100.0), "100,00");
    EXPECT_EQ(FormatiereQuote(2.5), "2,50");
}

} // namespace
} // namespace fribo
