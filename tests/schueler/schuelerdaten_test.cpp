// The figures of the pupil overview, worked out from a small class file without a window:
// counts, first and last, days since the last result, best and latest Erfolgszahl, the trend
// over the latest ten, the levels, and which pupils are marked.

#include "evaluation/schueler/schuelerdaten.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

using namespace fribo;

namespace {

const QDate HEUTE(2026, 12, 16);

std::string Klasse() {
    std::string Inhalt;
    const auto Zeile = [&](const std::string& Text) { Inhalt += Text + '\r'; };
    // Lena: 12 results, one a day from 01.12., the latest first in the file; 100 per day.
    Zeile("Lena;1;20;1200;90;12.12.2026 10:00:00");
    for (int Tag = 1; Tag <= 11; ++Tag) {
        char Text[80];
        std::snprintf(Text, sizeof Text, "Lena;%d;20;%d;90;%02d.12.2026 10:00:00", Tag % 3 + 1,
                      100 * Tag, Tag);
        Zeile(Text);
    }
    Zeile("Tim;4;10;1000;50;01.09.2026 08:00:00");
    Zeile("Tim;4;10;800;50;10.09.2026 08:00:00");
    Zeile("Popo;7;1;5;10;16.12.2026 09:00:00");
    // Anna: a flat trend, a damaged line and a result whose date does not read.
    Zeile("Anna;2;10;1000;50;01.12.2026 09:00:00");
    Zeile("Anna;2;10;1010;50;02.12.2026 09:00:00");
    Zeile("Anna;x;10;9999;50;02.12.2026 09:30:00");
    Zeile("Anna;3;10;1500;50;irgendwann");
    Zeile("Anna;2;10;1020;50;03.12.2026 09:00:00");
    Zeile("Ohne;1;5;300;50;kein Datum");
    // Max: two results at the same moment; the later line is the latest.
    Zeile("Max;5;10;300;50;10.12.2026 10:00:00");
    Zeile("Max;5;10;400;50;10.12.2026 10:00:00");
    return Inhalt + '\x01';
}

QString Datum(std::int64_t Zeitpunkt) {
    return Zeitpunkt == KEIN_ZEITPUNKT ? QStringLiteral("–")
                                       : AlsDatumZeit(Zeitpunkt).toString(u"dd.MM.yyyy");
}

} // namespace

TEST(Schuelerdaten, FiguresOfEachPupil) {
    const TRanglistendaten Daten(Klasse(), TRegionaleEinstellungen::Deutsch());
    const std::vector<TSchuelerzeile> Liste = BerechneSchuelerliste(Daten);
    struct TFall {
        const char* Name;
        int Wettbewerbe, Beschaedigt;
        const char *Erster, *Letzter;
        int TageSeitLetztem; // -1: none
        int Beste, Letzte;   // -1: none
        const char* Trend;
        TTrendrichtung Richtung;
        const char* Stufen;
        bool Markiert; // at 14 days
    };
    const std::vector<TFall> Faelle = {
        {"Lena", 12, 0, "01.12.2026", "12.12.2026", 4, 1200, 1200, "↗ +100",
         TTrendrichtung::STEIGEND, "1–3", false},
        {"Tim", 2, 0, "01.09.2026", "10.09.2026", 97, 1000, 800, "↘ −200", TTrendrichtung::FALLEND,
         "4", true},
        {"Popo", 1, 0, "16.12.2026", "16.12.2026", 0, 5, 5, "", TTrendrichtung::KEINE, "7", false},
        // +10 per competition on about 1000 is flat; the undated 1500 is the best, not the
        // latest.
        {"Anna", 5, 1, "01.12.2026", "03.12.2026", 13, 1500, 1020, "→ +10", TTrendrichtung::GLEICH,
         "2, 3", false},
        {"Ohne", 1, 0, "–", "–", -1, 300, -1, "", TTrendrichtung::KEINE, "1", true},
        {"Max", 2, 0, "10.12.2026", "10.12.2026", 6, 400, 400, "↗ +100", TTrendrichtung::STEIGEND,
         "5", false},
    };
    ASSERT_EQ(Liste.size(), Faelle.size());
    for (std::size_t i = 0; i < Faelle.size(); ++i) {
        const TFall& Fall = Faelle[i];
        const TSchuelerzeile& Zeile = Liste[i];
        SCOPED_TRACE(Fall.Name);
        EXPECT_EQ(Daten.Spielername(Zeile.SpielerNr).toStdString(), Fall.Name);
        EXPECT_EQ(Zeile.Wettbewerbe, Fall.Wettbewerbe);
        EXPECT_EQ(Zeile.Beschaedigt, Fall.Beschaedigt);
        EXPECT_EQ(Datum(Zeile.Erster).toStdString(), Fall.Erster);
        EXPECT_EQ(Datum(Zeile.Letzter).toStdString(), Fall.Letzter);
        EXPECT_EQ(TageSeit(Zeile.Letzter, HEUTE).value_or(-1), Fall.TageSeitLetztem);
        EXPECT_EQ(Zeile.Beste.value_or(-1), Fall.Beste);
        EXPECT_EQ(Zeile.Letzte.value_or(-1), Fall.Letzte);
        EXPECT_EQ(FormatiereTrend(Zeile).toStdString(), Fall.Trend);
        EXPECT_EQ(RichtungVon(Zeile), Fall.Richtung);
        EXPECT_EQ(FormatiereStufen(Zeile.Stufen).toStdString(), Fall.Stufen);
        EXPECT_EQ(IstMarkiert(Zeile, HEUTE, 14), Fall.Markiert);
    }
    // The trend takes the latest ten by date, not by line: Lena's 300 … 1200.
    EXPECT_EQ(Liste[0].TrendAnzahl, 10);
    EXPECT_DOUBLE_EQ(Liste[0].TrendMittel, 750.0);
}

TEST(Schuelerdaten, MarkFromTheChosenNumberOfDays) {
    const TRanglistendaten Daten(Klasse(), TRegionaleEinstellungen::Deutsch());
    const TSchuelerzeile Anna = BerechneSchuelerliste(Daten)[3]; // last result 13 days ago
    struct TFall {
        QDate Heute;
        int Grenze;
        bool Markiert;
    };
    for (const TFall& Fall :
         {TFall{HEUTE, 14, false}, TFall{HEUTE, 13, true}, TFall{HEUTE.addDays(1), 14, true},
          TFall{QDate(2026, 12, 3), 1, false},
          // A result dated after today (a computer's clock ahead).
          TFall{QDate(2026, 12, 1), 1, false}}) {
        SCOPED_TRACE(Fall.Heute.toString(u"dd.MM.yyyy").toStdString() + " " +
                     std::to_string(Fall.Grenze));
        EXPECT_EQ(IstMarkiert(Anna, Fall.Heute, Fall.Grenze), Fall.Markiert);
    }
}

TEST(Schuelerdaten, DaysAndLevelsInWords) {
    for (const auto& [Tage, Text] : std::vector<std::pair<int, const char*>>{
             {0, "heute"}, {1, "gestern"}, {21, "vor 21 Tagen"}, {-2, "in 2 Tagen"}})
        EXPECT_EQ(FormatiereTageSeit(Tage).toStdString(), Text);
    for (const auto& [Stufen, Text] : std::vector<std::pair<std::vector<int>, const char*>>{
             {{}, ""}, {{3}, "3"}, {{1, 2, 3, 5, 7, 8}, "1–3, 5, 7, 8"}, {{1, 10}, "1, 10"}})
        EXPECT_EQ(FormatiereStufen(Stufen).toStdString(), Text);
}
