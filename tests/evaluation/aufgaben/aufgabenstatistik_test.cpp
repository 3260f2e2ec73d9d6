// The task view's count: a cell's answers, misses and median under the filters of pupil,
// period and level; damaged lines and unreadable stamps; the bands of the grid; the lists of
// hard tasks; the box of a pupil against the box read from the text.

#include "evaluation/aufgaben/aufgabenstatistik.h"
#include "fixture.h"
#include "support/regional.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

// The formats are built on the first call and then shared: a function-local static, so the
// reference stays valid in all the tests.
const TDatumsformate& Deutsch() {
    static const TDatumsformate Formate(TRegionaleEinstellungen::Deutsch());
    return Formate;
}

// One row of the table below: the filter's four settings, the task's operator and operands as
// written in the record, and the three values expected. A Stufe of 0 filters no level, and a
// MedianMs of -1 goes with a cell that has no answers.
struct TZellfall {
    const char* Beschreibung;
    const char* Schueler; // nullptr: the class
    std::int64_t VonTag;
    std::int64_t BisTag;
    int Stufe;
    const char* Operator;
    const char* Zahl1;
    const char* Zahl2;
    std::uint32_t Antworten;
    std::uint32_t Falsch;
    std::int64_t MedianMs;
};

// Short names for the open ends of a period, to keep the table readable. With both ends open,
// answers with an unreadable stamp count too.
constexpr std::int64_t U = TAufgabenfilter::OFFEN_UNTEN;
constexpr std::int64_t O = TAufgabenfilter::OFFEN_OBEN;

} // namespace

TEST(Aufgabenstatistik, CountsEachCellUnderPupilPeriodAndLevel) {
    const TAufgabenstatistik S = TAufgabenstatistik::Zaehle(KlassenprotokollFuerTests(), Deutsch());
    // The fixture's exercises give 3 + 7 + 2 + 1 + 1 = 14 answers, the one stamped "gestern"
    // included. The line with "eins" for its level is counted only as damaged.
    EXPECT_EQ(S.Zeilen(), 14u);
    EXPECT_EQ(S.Beschaedigt(), 1u);
    // The positions matter later: Lena is pupil 0 and Tom pupil 1 wherever an index stands for a
    // pupil.
    EXPECT_EQ(S.Namen(), (std::vector<std::string>{"Lena", "Tom"}));

    const std::int64_t Erster = Dezembertag(1);
    const std::int64_t Dritter = Dezembertag(3);
    // An even count takes the mean of the middle two: the period holds 1000, 1200, 2800 and 5000,
    // so (1200 + 2800) / 2 = 2000. Running out of time counts under Falsch, which gives Lena 2
    // misses in 3 answers.
    const TZellfall Faelle[] = {
        // 5000 F, 1000, 2800, 1200, 10000 F (the line without a readable stamp counts here)
        {"class, every day", nullptr, U, O, 0, "*", "7", "8", 5, 2, 2800},
        {"one pupil", "Lena", U, O, 0, "*", "7", "8", 3, 2, 5000},
        {"the other pupil, even count", "Tom", U, O, 0, "*", "7", "8", 2, 0, 1100},
        {"one day", nullptr, Erster, Erster, 0, "*", "7", "8", 2, 1, 3000},
        {"a period leaves out the unreadable stamp", nullptr, Erster, Dritter, 0, "*", "7", "8", 4,
         1, 2000},
        {"a level", nullptr, U, O, 2, "*", "7", "8", 1, 0, 1200},
        {"pupil, day and level", "Lena", Dritter, Dritter, 1, "*", "9", "6", 1, 0, 2000},
        {"a level without answers", nullptr, U, O, 3, "*", "7", "8", 0, 0, -1},
        {"a day without answers", nullptr, Dezembertag(2), Dezembertag(2), 0, "*", "2", "3", 0, 0,
         -1},
        {"another operator", "Tom", U, O, 0, "+", "12", "5", 1, 0, 1500},
        {"an operand above 99", "Tom", U, O, 0, "+", "120", "35", 1, 0, 2500},
        {"decimals", nullptr, U, O, 1, "-", "4,5", "1,2", 1, 0, 1800},
        {"the operands the other way round", nullptr, U, O, 0, "*", "8", "7", 1, 0, 1100},
        {"the same operands, another operator", nullptr, U, O, 0, "+", "7", "8", 1, 0, 1300},
    };
    for (const TZellfall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Beschreibung);
        TAufgabenfilter Filter;
        // Without a name the filter keeps its default, which takes in the whole class.
        if (Fall.Schueler)
            Filter.Schueler = S.FindeSchueler(Fall.Schueler);
        Filter.VonTag = Fall.VonTag;
        Filter.BisTag = Fall.BisTag;
        Filter.Stufe = Fall.Stufe;
        const int t = S.FindeAufgabe(Fall.Operator, Fall.Zahl1, Fall.Zahl2);
        // Has to come before the cast: -1 turned into a std::size_t would index far outside the
        // vector.
        ASSERT_GE(t, 0);
        // Werte returns one value per task in the order of Aufgaben(), so the index found above
        // fits whatever the filter. A task without matching answers keeps its place, with 0
        // answers.
        const TAufgabenwert Wert = S.Werte(Filter)[static_cast<std::size_t>(t)];
        EXPECT_EQ(Wert.Antworten, Fall.Antworten);
        EXPECT_EQ(Wert.Falsch, Fall.Falsch);
        EXPECT_EQ(Wert.MedianMs, Fall.MedianMs);
    }
    // A task that nobody was given has no index at all, unlike one whose answers the filter leaves
    // out.
    EXPECT_EQ(S.FindeAufgabe("*", "9", "9"), -1);
}

TEST(Aufgabenstatistik, BandsOfTheGrid) {
    // The rows stand on both sides of the limits. A median of 3000 ms is still Sicher and 3001 is
    // not; 6000 is still Unsicher and 6001 is Ueben. The worse of misses and time decides: 4
    // misses in 10 give Ueben even at 1000 ms.
    const struct {
        TAufgabenwert Wert;
        TBewertung Bewertung;
    } Faelle[] = {
        {{0, 0, -1}, TBewertung::Keine},       {{10, 1, 3000}, TBewertung::Sicher},
        {{10, 2, 3000}, TBewertung::Unsicher}, {{10, 1, 3001}, TBewertung::Unsicher},
        {{10, 3, 6000}, TBewertung::Unsicher}, {{10, 4, 1000}, TBewertung::Ueben},
        {{10, 0, 6001}, TBewertung::Ueben},    {{1, 1, 1000}, TBewertung::Ueben},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(testing::Message() << Fall.Wert.Antworten << " answers, " << Fall.Wert.Falsch
                                        << " not right, median " << Fall.Wert.MedianMs);
        EXPECT_EQ(Bewerte(Fall.Wert), Fall.Bewertung);
    }
}

TEST(Aufgabenstatistik, HardTasksOfEachOperatorWithWhoMissedThem) {
    const TAufgabenstatistik S = TAufgabenstatistik::Zaehle(KlassenprotokollFuerTests(), Deutsch());
    TAufgabenfilter Klasse;
    const auto Liste = ErmittleSchwierige(S, S.Werte(Klasse), Klasse, 10);
    // An operator that was practised gets its entry even when nothing was missed, as "+" and "-"
    // show. Division does not occur in the fixture and has none.
    ASSERT_EQ(Liste.size(), 3u);
    EXPECT_EQ(Liste[0].Operator, "+");
    EXPECT_TRUE(Liste[0].Falsch.empty());
    EXPECT_EQ(Liste[1].Operator, "-");
    const TSchwierigeAufgaben& Mal = Liste[2];
    EXPECT_EQ(Mal.Operator, "*");
    ASSERT_EQ(Mal.Falsch.size(), 2u);
    // 7 · 8 comes first with 2 misses in 5 answers, although 9 · 6 has the higher share with 1 in
    // 2.
    EXPECT_EQ(SchreibeAufgabe(S.Aufgaben()[Mal.Falsch[0].Aufgabe]), "7 \u00B7 8");
    // Pairs of pupil index and number of misses: Lena, index 0, missed it twice. Tom only answered
    // it right and is not listed.
    EXPECT_EQ(Mal.Falsch[0].Verfehlt, (std::vector<std::pair<int, std::uint32_t>>{{0, 2}}));
    EXPECT_EQ(SchreibeAufgabe(S.Aufgaben()[Mal.Falsch[1].Aufgabe]), "9 \u00B7 6");
    EXPECT_TRUE(Mal.Langsam.empty()); // 9 · 6's median is 3 s exactly

    TAufgabenfilter Lena;
    Lena.Schueler = S.FindeSchueler("Lena");
    const auto Ihre = ErmittleSchwierige(S, S.Werte(Lena), Lena, 1);
    // Lena was given multiplications only, so the other operators drop out under her filter.
    ASSERT_EQ(Ihre.size(), 1u);
    ASSERT_EQ(Ihre[0].Falsch.size(), 1u); // cut to one
    ASSERT_EQ(Ihre[0].Langsam.size(), 1u);
    EXPECT_EQ(SchreibeAufgabe(S.Aufgaben()[Ihre[0].Langsam[0].Aufgabe]), "7 \u00B7 8");
    // Her own times are 2800, 5000 and 10000. The class's median of 2800 kept the same task out of
    // the slow list above.
    EXPECT_EQ(Ihre[0].Langsam[0].Wert.MedianMs, 5000);
}

TEST(Aufgabenstatistik, BoxOfAPupilIsTheBoxReadFromTheText) {
    constexpr TUrteil R = TUrteil::Richtig;
    constexpr TUrteil F = TUrteil::Falsch;
    std::string Text(AUFGABEN_KOPFZEILE);
    // 7 · 8 missed and then answered right in the same exercise, then right on two more days:
    // out. 9 · 6 slow, then quick once: in. 2 · 3 right and quick: never in.
    Text += Uebung("Lena", "01.12.2026 10:00:00", 1,
                   {Aufgabe("*", "7", "8", F, 3000), Aufgabe("*", "9", "6", R, 4000),
                    Aufgabe("*", "7", "8", R, 1000), Aufgabe("*", "2", "3", R, 1000)});
    // Tom's miss has the same stamp as Lena's exercise and must stay apart from her answers to 7 ·
    // 8.
    Text += Uebung("Tom", "01.12.2026 10:00:00", 1, {Aufgabe("*", "7", "8", F, 900)});
    Text += Uebung("Lena", "02.12.2026 10:00:00", 1,
                   {Aufgabe("*", "7", "8", R, 1000), Aufgabe("*", "9", "6", R, 1000)});
    Text += Uebung("Lena", "03.12.2026 09:00:00", 1, {Aufgabe("*", "7", "8", R, 900)});
    // Right first, then missed in one exercise: in.
    Text += Uebung("Lena", "03.12.2026 10:00:00", 1,
                   {Aufgabe(":", "56", "8", R, 900), Aufgabe(":", "56", "8", F, 900)});
    // A miss whose stamp does not read puts nothing in the box: 4 · 4 is absent from the list
    // expected below.
    Text += Uebung("Lena", "kaputt", 1, {Aufgabe("*", "4", "4", F, 900)});

    const TAufgabenstatistik S = TAufgabenstatistik::Zaehle(Text, Deutsch());
    // Seconds since 1970, at noon on 05.12.2026 and so after every readable stamp in the text.
    const std::int64_t Jetzt = (Dezembertag(5) * 86400) + 12 * 3600;
    for (const char* Name : {"Lena", "Tom"}) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(S.Fehlerbox(S.FindeSchueler(Name), Jetzt, Deutsch()),
                  ErmittleFehlerbox(Text, Name, Jetzt, "Alle", Deutsch()));
    }
    std::vector<std::string> Lenas;
    for (const TUebungsaufgabe& Eintrag : S.Fehlerbox(S.FindeSchueler("Lena"), Jetzt, Deutsch()))
        Lenas.push_back(SchreibeAufgabe({Eintrag.Operator, Eintrag.Zahl1, Eintrag.Zahl2}));
    // Sorted as text, so this check does not depend on the box's order; the comparison above does
    // include it.
    std::sort(Lenas.begin(), Lenas.end());
    EXPECT_EQ(Lenas, (std::vector<std::string>{"56 : 8", "9 \u00B7 6"}));
    // -1 stands for no single pupil, and the box is then empty.
    EXPECT_TRUE(S.Fehlerbox(-1, Jetzt, Deutsch()).empty());
}

TEST(Aufgabenstatistik, FilesCountedSideBySideAsTheirJoinedContent) {
    // Counted and looked at on one thread and on several.
    // The fixture's exercises spread over three files; one more file cannot be read, one has
    // gone meanwhile.
    const std::string Ganz = KlassenprotokollFuerTests();
    const std::size_t Schnitt1 = Ganz.find("1;Tom;");
    const std::size_t Schnitt2 = Ganz.find("1;Lena;03.12.2026");
    // b.csv repeats the header line and d.csv has none, yet the counts of rows and damaged lines
    // must equal those of the whole text.
    const std::map<std::string, std::string> Dateien = {
        {"a.csv", Ganz.substr(0, Schnitt1)},
        {"b.csv", std::string(AUFGABEN_KOPFZEILE) + Ganz.substr(Schnitt1, Schnitt2 - Schnitt1)},
        {"d.csv", Ganz.substr(Schnitt2)},
    };
    const std::vector<std::string> Pfade = {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv"};
    // May be called from several threads at once; it only reads the const map.
    const auto Lies = [&](const std::string& Pfad) -> std::optional<std::string> {
        if (Pfad == "c.csv")
            throw std::runtime_error("Das Aufgabenprotokoll \"c.csv\" lässt sich nicht lesen.");
        const auto Gefunden = Dateien.find(Pfad);
        // A file that has gone is passed over without a message, while the exception above ends up
        // in Meldungen.
        if (Gefunden == Dateien.end())
            return std::nullopt;
        return Gefunden->second;
    };
    const TAufgabenstatistik Erwartet = TAufgabenstatistik::Zaehle(Ganz, Deutsch());
    const std::int64_t Jetzt = Dezembertag(4) * 86400;
    for (const unsigned Faeden : {1u, 4u}) {
        SCOPED_TRACE(Faeden);
        const TDateizaehlung Z = TAufgabenstatistik::ZaehleDateien(Pfade, Lies, Deutsch(), Faeden);
        // Five paths less the unreadable c.csv and the vanished e.csv.
        EXPECT_EQ(Z.Dateien, 3u);
        EXPECT_EQ(Z.Meldungen, (std::vector<std::string>{
                                   "Das Aufgabenprotokoll \"c.csv\" lässt sich nicht lesen."}));
        const TAufgabenstatistik& S = Z.Statistik;
        EXPECT_EQ(S.Namen(), Erwartet.Namen());
        EXPECT_EQ(S.Zeilen(), Erwartet.Zeilen());
        EXPECT_EQ(S.Beschaedigt(), Erwartet.Beschaedigt());
        // -1 is the class. 0 and 1 mean the same pupils in both counts because the names were
        // compared in order above.
        for (const int Schueler : {-1, 0, 1}) {
            TAufgabenfilter Filter;
            Filter.Schueler = Schueler;
            const std::vector<TAufgabenwert> Werte = S.Werte(Filter, Faeden);
            const std::vector<TAufgabenwert> Soll = Erwartet.Werte(Filter);
            for (std::size_t t = 0; t < Erwartet.Aufgaben().size(); ++t) {
                const TAufgabenschluessel& A = Erwartet.Aufgaben()[t];
                // Looked up by operator and operands, so the two counts need not number their
                // tasks alike.
                const int Dort = S.FindeAufgabe(A.Operator, A.Zahl1, A.Zahl2);
                ASSERT_GE(Dort, 0);
                EXPECT_EQ(Werte[static_cast<std::size_t>(Dort)].Antworten, Soll[t].Antworten);
                EXPECT_EQ(Werte[static_cast<std::size_t>(Dort)].Falsch, Soll[t].Falsch);
                EXPECT_EQ(Werte[static_cast<std::size_t>(Dort)].MedianMs, Soll[t].MedianMs);
            }
            if (Schueler >= 0) {
                EXPECT_EQ(S.Fehlerbox(Schueler, Jetzt, Deutsch()),
                          Erwartet.Fehlerbox(Schueler, Jetzt, Deutsch()));
            }
        }
    }
}
