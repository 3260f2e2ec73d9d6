// The rows of the class board, worked out from a ranking file without drawing: the best
// result per pupil in a period, the order and its ties, the level filter, the change of day,
// the marks of new results, and the lines that stay off the board.

#include "evaluation/tafel/tafelansicht.h"
#include "evaluation/tafel/tafeldaten.h"
#include "results/aufgabenprotokoll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

using namespace fribo;

namespace {

TTag Tag(int Jahr, unsigned Monat, unsigned TagImMonat) {
    using namespace std::chrono;
    return sys_days{year{Jahr} / month{Monat} / day{TagImMonat}}.time_since_epoch().count();
}

// Wednesday, 16.12.2026.
const TTag HEUTE = Tag(2026, 12, 16);

std::string Datei(std::initializer_list<const char*> Zeilen) {
    std::string Inhalt;
    for (const char* Zeile : Zeilen)
        Inhalt += std::string(Zeile) + '\r';
    return Inhalt + '\x01';
}

TTafel Tafel(const TRanglistendaten& Daten, TZeitraum Zeitraum, int Stufe = 0,
             const TTafel* Vorher = nullptr, TTag Heute = HEUTE) {
    return BaueTafel(Daten, TTafelauswahl{Zeitraum, Heute, Stufe}, Vorher);
}

TRanglistendaten Lies(const std::string& Inhalt) {
    return TRanglistendaten(Inhalt, TRegionaleEinstellungen::Deutsch());
}

// "Name Erfolgszahl" per row, top to bottom.
std::vector<std::string> Reihen(const TTafel& Tafel) {
    std::vector<std::string> Ergebnis;
    for (const TTafelzeile& Zeile : Tafel.Zeilen)
        Ergebnis.push_back(Zeile.Spieler + " " + std::to_string(Zeile.Erfolgszahl));
    return Ergebnis;
}

using TReihen = std::vector<std::string>;

} // namespace

TEST(Tafeldaten, BestResultPerPupilInEachPeriod) {
    const auto Daten = Lies(Datei({
        "Ömer;3;20;2000;100;13.12.2026 09:00:00", // Sunday of last week
        "Lena;5;19;1500;95;15.12.2026 10:00:00",  // yesterday
        "Lena;5;18;1200;90;16.12.2026 10:05:00",
        "Lena;5;16;1000;80;16.12.2026 09:00:00",
        "Jürgen;4;15;900;75;14.12.2026 11:00:00", // Monday
        "Zoë;2;12;800;70;16.12.2026 08:00:00",
        "Mitternacht;2;11;700;60;16.12.2026",     // saved at 00:00:00 sharp
        "Morgen;2;10;650;60;17.12.2026 08:00:00", // another computer's clock runs ahead
        "Vorjahr;1;30;3000;100;16.12.2025 10:00:00",
    }));
    struct TFall {
        TZeitraum Zeitraum;
        TReihen Erwartet;
    };
    const TFall Faelle[] = {
        {TZeitraum::HEUTE, {"Lena 1200", "Zoë 800", "Mitternacht 700"}},
        {TZeitraum::WOCHE, {"Lena 1500", "Jürgen 900", "Zoë 800", "Mitternacht 700", "Morgen 650"}},
        {TZeitraum::ALLE,
         {"Vorjahr 3000", "Ömer 2000", "Lena 1500", "Jürgen 900", "Zoë 800", "Mitternacht 700",
          "Morgen 650"}},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(static_cast<int>(Fall.Zeitraum));
        EXPECT_EQ(Reihen(Tafel(Daten, Fall.Zeitraum)), Fall.Erwartet);
    }
    const TTafel Heute = Tafel(Daten, TZeitraum::HEUTE);
    EXPECT_EQ(Heute.Zeilen[0].Ergebnisse, 2); // Lena's two results of today
    EXPECT_EQ(Heute.Zeilen[0].Stufe, 5);
    EXPECT_EQ(Heute.Zeilen[0].AnzahlRichtige, 18);
    EXPECT_DOUBLE_EQ(Heute.Zeilen[0].Quote, 90.0);
}

TEST(Tafeldaten, RanksByErfolgszahlQuoteRichtigeThenEarlier) {
    // File order differs from the board's order on purpose: the board ranks itself.
    const auto Daten = Lies(Datei({
        "Spaeter;1;10;500;50;16.12.2026 11:00:00",
        "Frueher;9;10;500;50;16.12.2026 10:00:00", // same result, earlier: above Spaeter
        "MehrRichtige;1;11;500;50;16.12.2026 12:00:00",
        "HoehereQuote;1;5;500;50,5;16.12.2026 12:00:00",
        "HoeheresErgebnis;1;1;501;1;16.12.2026 12:00:00",
        "HoeheStufe;10;10;500;50;16.12.2026 11:00:00", // the level alone places no higher
        "Zweimal;1;10;400;40;16.12.2026 09:30:00",
        "Zweimal;1;10;400;40;16.12.2026 09:00:00",
    }));
    const TTafel Ergebnis = Tafel(Daten, TZeitraum::HEUTE);
    EXPECT_EQ(Reihen(Ergebnis),
              (TReihen{"HoeheresErgebnis 501", "HoehereQuote 500", "MehrRichtige 500",
                       "Frueher 500", "Spaeter 500", "HoeheStufe 500", "Zweimal 400"}));
    // Of a pupil's equal results the earlier counts.
    EXPECT_EQ(Ergebnis.Zeilen.back().Zeitpunkt, (HEUTE * 86400) + 9 * 3600);
    EXPECT_EQ(Ergebnis.Zeilen.back().Ergebnisse, 2);
}

TEST(Tafeldaten, LevelFilterTakesEachPupilsBestOnThatLevel) {
    const auto Daten = Lies(Datei({
        "Lena;5;20;1500;100;16.12.2026 10:00:00",
        "Lena;4;18;1100;90;16.12.2026 10:10:00",
        "Lena;4;17;1000;85;16.12.2026 10:20:00",
        "Jürgen;4;15;1200;75;16.12.2026 11:00:00",
        "Zoë;3;12;1300;70;16.12.2026 08:00:00",
    }));
    const TTafel Stufe4 = Tafel(Daten, TZeitraum::HEUTE, 4);
    EXPECT_EQ(Reihen(Stufe4), (TReihen{"Jürgen 1200", "Lena 1100"}));
    EXPECT_EQ(Stufe4.Zeilen[1].Ergebnisse, 2);
    EXPECT_TRUE(Tafel(Daten, TZeitraum::HEUTE, 7).Zeilen.empty());
}

// The board shows the seconds and decimals of each pupil's best result where the task record
// has them, and no such column at all where no row has them.
TEST(Tafeldaten, SecondsAndDecimalsOfTheBestResult) {
    const auto Daten =
        std::make_shared<const TRanglistendaten>(Datei({
                                                     "Lena;5;20;1500;100;16.12.2026 10:00:00",
                                                     "Lena;4;18;1100;90;16.12.2026 10:10:00",
                                                     "Jürgen;4;15;1200;75;16.12.2026 11:00:00",
                                                 }),
                                                 TRegionaleEinstellungen::Deutsch());
    const TAufgabenEintrag Aufgabe{"+", "1", "2", "3", TUrteil::Richtig, 700};
    const std::string Protokoll =
        FormatiereAufgaben({"Lena", "16.12.2026 10:00:00", 5, 6, true}, {Aufgabe}) +
        FormatiereAufgaben({"Lena", "16.12.2026 10:10:00", 4, 20, false}, {Aufgabe});
    const TErgebnisangaben Angaben(Daten, Protokoll);
    const TTafel Mit =
        BaueTafel(*Daten, TTafelauswahl{TZeitraum::HEUTE, HEUTE, 0}, nullptr, &Angaben);
    ASSERT_EQ(Reihen(Mit), (TReihen{"Lena 1500", "Jürgen 1200"}));

    TTafelmodell Modell(TRegionaleEinstellungen::Deutsch());
    Modell.SetzeZeilen(Mit.Zeilen);
    EXPECT_EQ(Modell.columnCount(), int(TTafelmodell::ANZAHL_SPALTEN));
    EXPECT_EQ(Modell.headerData(TTafelmodell::ZEIT, Qt::Horizontal).toString(),
              QStringLiteral("Zeit"));
    EXPECT_EQ(Modell.Text(0, TTafelmodell::ZEIT), QStringLiteral("6 s, Komma"));
    EXPECT_EQ(Modell.Text(1, TTafelmodell::ZEIT), QString());
    // At level 4 Lena's best is the one of 20 seconds without decimals.
    Modell.SetzeZeilen(
        BaueTafel(*Daten, TTafelauswahl{TZeitraum::HEUTE, HEUTE, 4}, nullptr, &Angaben).Zeilen);
    EXPECT_EQ(Modell.Text(1, TTafelmodell::ZEIT), QStringLiteral("20 s"));

    // Figures made for other data, or none: no column.
    const auto Andere = std::make_shared<const TRanglistendaten>(
        Daten->Dateiinhalt(), TRegionaleEinstellungen::Deutsch());
    const TErgebnisangaben Fremd(Andere, Protokoll);
    Modell.SetzeZeilen(
        BaueTafel(*Daten, TTafelauswahl{TZeitraum::HEUTE, HEUTE, 0}, nullptr, &Fremd).Zeilen);
    EXPECT_EQ(Modell.columnCount(), int(TTafelmodell::ANZAHL_SPALTEN) - 1);
}

TEST(Tafeldaten, MidnightMovesTodayOn) {
    const auto Daten = Lies(Datei({
        "Abends;3;10;900;50;20.12.2026 23:59:59", // Sunday
        "Nachts;3;10;800;50;21.12.2026",          // Monday, 00:00:00
        "Morgens;3;10;700;50;21.12.2026 07:00:00",
    }));
    EXPECT_EQ(Reihen(Tafel(Daten, TZeitraum::HEUTE, 0, nullptr, Tag(2026, 12, 20))),
              TReihen{"Abends 900"});
    EXPECT_EQ(Reihen(Tafel(Daten, TZeitraum::HEUTE, 0, nullptr, Tag(2026, 12, 21))),
              (TReihen{"Nachts 800", "Morgens 700"}));
    // The week runs from Monday to Sunday.
    EXPECT_EQ(Reihen(Tafel(Daten, TZeitraum::WOCHE, 0, nullptr, Tag(2026, 12, 20))),
              TReihen{"Abends 900"});
    EXPECT_EQ(Reihen(Tafel(Daten, TZeitraum::WOCHE, 0, nullptr, Tag(2026, 12, 27))),
              (TReihen{"Nachts 800", "Morgens 700"}));
    const TTagesbereich Woche = BereichVon(TZeitraum::WOCHE, Tag(1970, 1, 1)); // a Thursday
    EXPECT_EQ(Woche.Von, Tag(1969, 12, 29));
    EXPECT_EQ(Woche.Bis, Tag(1970, 1, 5));
}

TEST(Tafeldaten, MarksNewResultsAgainstTheBoardBefore) {
    const std::vector<const char*> Vorher = {
        "Lena;5;18;1200;90;16.12.2026 10:00:00",
        "Jürgen;4;15;900;75;16.12.2026 10:01:00",
        "Ömer;3;14;800;70;16.12.2026 10:02:00",
    };
    std::string Alt;
    for (const char* Zeile : Vorher)
        Alt += std::string(Zeile) + '\r';
    const auto DatenVorher = Lies(Alt + '\x01');
    const auto DatenNachher = Lies("Lena;5;19;1300;95;16.12.2026 10:30:00\r" + Alt +
                                   "Jürgen;4;10;500;50;16.12.2026 10:31:00\r"
                                   "Zoë;2;9;400;45;16.12.2026 10:32:00\r\x01");
    const TTafel Erste = Tafel(DatenVorher, TZeitraum::HEUTE);
    for (const TTafelzeile& Zeile : Erste.Zeilen)
        EXPECT_FALSE(Zeile.Neu || Zeile.NeueBestleistung) << Zeile.Spieler; // nothing before

    const TTafel Zweite = Tafel(DatenNachher, TZeitraum::HEUTE, 0, &Erste);
    struct TErwartet {
        const char* Spieler;
        bool Neu;
        bool NeueBestleistung;
    };
    const TErwartet Erwartet[] = {
        {"Lena", true, true},    // beat her own best
        {"Jürgen", true, false}, // played, below his best
        {"Ömer", false, false},  // nothing new
        {"Zoë", true, false},    // her first result today
    };
    ASSERT_EQ(Zweite.Zeilen.size(), std::size(Erwartet));
    for (std::size_t i = 0; i < Zweite.Zeilen.size(); ++i) {
        SCOPED_TRACE(Erwartet[i].Spieler);
        EXPECT_EQ(Zweite.Zeilen[i].Spieler, Erwartet[i].Spieler);
        EXPECT_EQ(Zweite.Zeilen[i].Neu, Erwartet[i].Neu);
        EXPECT_EQ(Zweite.Zeilen[i].NeueBestleistung, Erwartet[i].NeueBestleistung);
    }
    // The same file read again brings nothing new.
    const TTafel Dritte = Tafel(DatenNachher, TZeitraum::HEUTE, 0, &Zweite);
    for (const TTafelzeile& Zeile : Dritte.Zeilen)
        EXPECT_FALSE(Zeile.Neu || Zeile.NeueBestleistung) << Zeile.Spieler;
    // A board of another level or period is no board before.
    for (const TTafelzeile& Zeile : Tafel(DatenNachher, TZeitraum::WOCHE, 0, &Erste).Zeilen)
        EXPECT_FALSE(Zeile.Neu) << Zeile.Spieler;
}

TEST(Tafeldaten, LeavesOffDamagedLinesAndUnreadableDates) {
    const auto Daten = Lies(Datei({
        "Kaputt;x;7",
        "Buchstaben;3;zehn;500;50;16.12.2026 10:00:00",
        "OhneDatum;3;10;500;50;",
        "Irgendwann;3;10;500;50;neulich",
        "KeinTag;3;10;500;50;31.11.2026 10:00:00",
        "Da;3;10;100;50;16.12.2026 10:00:00",
    }));
    for (const TZeitraum Zeitraum : {TZeitraum::HEUTE, TZeitraum::WOCHE, TZeitraum::ALLE})
        EXPECT_EQ(Reihen(Tafel(Daten, Zeitraum)), TReihen{"Da 100"});
    EXPECT_TRUE(Tafel(Lies(""), TZeitraum::ALLE).Zeilen.empty());
}
