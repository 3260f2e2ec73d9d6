// The table model: sorting by value, the filters and their counts, damaged rows, and one
// pupil's results for the progress chart.

#include "evaluation/ranglistenmodell.h"
#include "results/aufgabenprotokoll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fribo {
namespace {

// Rang 1..8: two results at midnight (one without time), dates across years, a damaged line
// and one whose date does not read; Lena, lena and MAGDALENA are three pupils.
const char* const KLASSE = "Lena;5;20;1250;100;02.01.2025 08:00:00\r"
                           "Jürgen;4;18;1250;85,71;14.12.2024 11:13:05\r"
                           "Zoë;2;9;400;9,5;31.12.2023 23:59:59\r"
                           "Kaputt;x;7\r"
                           "MAGDALENA;3;15;990;75;31.12.2024\r"
                           "lena;1;3;120;30;01.01.2024 00:00:01\r"
                           "Tim;3;20;980;95,24;kein Datum\r"
                           "Lena;4;10;980;50;31.12.2024 00:00:01\r"
                           "\x01";

class Ranglistenmodell : public testing::Test {
protected:
    void SetUp() override { Modell.SetzeDaten(Lade(KLASSE)); }

    static std::shared_ptr<const TRanglistendaten> Lade(const std::string& Inhalt) {
        return std::make_shared<const TRanglistendaten>(Inhalt, TRegionaleEinstellungen::Deutsch());
    }

    // A sort whose order the data has already: shown at once, without another thread.
    void Sortiere(TSpalte Spalte, Qt::SortOrder Folge) {
        Modell.Daten()->Reihenfolge(Spalte, Folge == Qt::DescendingOrder);
        Modell.sort(Spalte, Folge);
        ASSERT_FALSE(Modell.SortiertGerade());
    }

    // The ranks of the rows shown, top to bottom.
    std::vector<int> Raenge() const {
        std::vector<int> Ergebnis;
        for (int i = 0; i < Modell.rowCount(); ++i)
            Ergebnis.push_back(Modell.index(i, RANG).data().toInt());
        return Ergebnis;
    }

    QString Text(int Quellzeile, int Spalte) const {
        return Modell.index(Quellzeile, Spalte).data().toString();
    }

    TRanglistenModell Modell;
};

TEST_F(Ranglistenmodell, SortsByValueNotByText) {
    struct TFall {
        TSpalte Spalte;
        Qt::SortOrder Richtung;
        std::vector<int> Raenge;
    };
    // Unreadable values come first in ascending order and last in descending order; equal
    // values keep the file order both ways.
    const TFall Faelle[] = {
        {RANG, Qt::AscendingOrder, {1, 2, 3, 4, 5, 6, 7, 8}},
        {RANG, Qt::DescendingOrder, {8, 7, 6, 5, 4, 3, 2, 1}},
        // 100 above 85,71 and 9,5 below 30: not the order of the texts.
        {QUOTE, Qt::AscendingOrder, {4, 3, 6, 8, 5, 2, 7, 1}},
        {QUOTE, Qt::DescendingOrder, {1, 7, 2, 5, 8, 6, 3, 4}},
        // Across years; midnight without time before one second past midnight.
        {DATUM, Qt::AscendingOrder, {4, 7, 3, 6, 2, 5, 8, 1}},
        {DATUM, Qt::DescendingOrder, {1, 8, 5, 2, 6, 3, 4, 7}},
        {ERFOLGSZAHL, Qt::AscendingOrder, {4, 6, 3, 7, 8, 5, 1, 2}},
        {ERFOLGSZAHL, Qt::DescendingOrder, {1, 2, 5, 7, 8, 3, 6, 4}},
        {STUFE, Qt::AscendingOrder, {4, 6, 3, 5, 7, 2, 8, 1}},
        {RICHTIGE, Qt::DescendingOrder, {1, 7, 2, 5, 8, 3, 4, 6}},
        // Alphabetical without regard to case; equal letters by their bytes.
        {SPIELER, Qt::AscendingOrder, {2, 4, 1, 8, 6, 5, 7, 3}},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(testing::Message() << "column " << Fall.Spalte << " order " << Fall.Richtung);
        Sortiere(Fall.Spalte, Fall.Richtung);
        EXPECT_EQ(Raenge(), Fall.Raenge);
    }
}

TEST_F(Ranglistenmodell, NewDataKeepsTheSortOrder) {
    Sortiere(QUOTE, Qt::DescendingOrder);
    Modell.SetzeDaten(Lade(std::string("Neu;1;1;1;99;01.01.2025\r") + KLASSE));
    // The new first line takes rank 1; the others move down by one.
    EXPECT_EQ(Raenge(), (std::vector<int>{2, 1, 8, 3, 6, 9, 7, 4, 5}));
}

TEST_F(Ranglistenmodell, FiltersByPartOfTheNameAndByLevel) {
    struct TFall {
        const char* Name;
        int Stufe;
        std::vector<int> Raenge;
        std::size_t Schueler;
        std::int64_t Einziger; // SpielerNr of the only pupil, or -1
    };
    const TFall Faelle[] = {
        {"", 0, {1, 2, 3, 4, 5, 6, 7, 8}, 7, -1},
        {"lena", 0, {1, 5, 6, 8}, 3, -1},
        {"JÜRGEN", 0, {2}, 1, 1},
        {"ürg", 0, {2}, 1, 1},
        {"", 3, {5, 7}, 2, -1},
        {"lena", 4, {8}, 1, 0},
        {"", 5, {1}, 1, 0},
        {"niemand", 0, {}, 0, -1},
        {"", 10, {}, 0, -1},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(testing::Message() << '"' << Fall.Name << "\" level " << Fall.Stufe);
        Modell.SetzeNamensfilter(QString::fromUtf8(Fall.Name));
        Modell.SetzeStufenfilter(Fall.Stufe);
        EXPECT_EQ(Raenge(), Fall.Raenge);
        const TZaehlung Zaehlung = Modell.Zaehle();
        EXPECT_EQ(Zaehlung.Ergebnisse, Fall.Raenge.size());
        EXPECT_EQ(Zaehlung.Schueler, Fall.Schueler);
        EXPECT_EQ(Zaehlung.EinzigerSpieler, Fall.Einziger);
    }
}

TEST_F(Ranglistenmodell, ADamagedLineIsOneMarkedRowWithWhatItHas) {
    EXPECT_EQ(Modell.rowCount(), 8);
    EXPECT_EQ(Modell.Zaehle().Beschaedigt, 1u);
    for (int Zeile = 0; Zeile < 8; ++Zeile)
        EXPECT_EQ(Modell.index(Zeile, 0).data(TRanglistenModell::BESCHAEDIGT_ROLLE).toBool(),
                  Zeile == 3)
            << Zeile;
    const std::vector<QString> Felder = {"4", "Kaputt", "x", "7", "", "", ""};
    for (int Spalte = 0; Spalte < ANZAHL_SPALTEN; ++Spalte)
        EXPECT_EQ(Text(3, Spalte), Felder[static_cast<std::size_t>(Spalte)]) << Spalte;
    EXPECT_EQ(Modell.index(3, QUOTE).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Zeile 4 ist beschädigt: Sie hat weniger als sechs Felder."));
    // A complete line shows its fields as stored.
    EXPECT_EQ(Text(1, QUOTE), QStringLiteral("85,71"));
    EXPECT_EQ(Text(4, DATUM), QStringLiteral("31.12.2024"));
    EXPECT_FALSE(Modell.index(1, 0).data(Qt::ToolTipRole).isValid());
}

// Seconds and decimals come from the task record, matched by name and stamp: "lena" is not
// "Lena", another stamp is another competition, a damaged record line counts for nothing.
TEST_F(Ranglistenmodell, ShowsSecondsAndDecimalsOfTheResultsTheRecordHas) {
    const TAufgabenEintrag Aufgabe{"*", "7", "8", "56", TUrteil::Richtig, 1200};
    std::string Protokoll(AUFGABEN_KOPFZEILE);
    Protokoll +=
        FormatiereAufgaben({"Lena", "02.01.2025 08:00:00", 5, 10, false}, {Aufgabe, Aufgabe});
    Protokoll += FormatiereAufgaben({"Jürgen", "14.12.2024 11:13:05", 4, 5, true}, {Aufgabe});
    Protokoll += FormatiereAufgaben({"lena", "31.12.2024 00:00:01", 4, 30, true}, {Aufgabe});
    Protokoll += FormatiereAufgaben({"Tim", "01.01.2020 10:00:00", 3, 12, false}, {Aufgabe});
    Protokoll += "1;Zoë;31.12.2023 23:59:59;2;zehn;nein;*;2;2;4;richtig;900\r\n";
    // Figures made for other data are not taken.
    Modell.SetzeErgebnisangaben(std::make_shared<const TErgebnisangaben>(Lade(KLASSE), Protokoll));
    EXPECT_EQ(Modell.Ergebnisangaben(), nullptr);
    Modell.SetzeErgebnisangaben(
        std::make_shared<const TErgebnisangaben>(Modell.GeteilteDaten(), Protokoll));
    ASSERT_NE(Modell.Ergebnisangaben(), nullptr);
    EXPECT_EQ(Modell.Ergebnisangaben()->AnzahlBekannt(), 2u);

    const int S = TRanglistenModell::SPALTE_SEKUNDEN;
    const int K = TRanglistenModell::SPALTE_KOMMAZAHLEN;
    EXPECT_EQ(Modell.columnCount(), TRanglistenModell::ANZAHL_TABELLENSPALTEN);
    EXPECT_EQ(Modell.headerData(S, Qt::Horizontal).toString(), QStringLiteral("Sekunden"));
    const std::vector<std::pair<QString, QString>> Erwartet = {
        {"10", "nein"}, {"5", "ja"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}};
    for (int Zeile = 0; Zeile < 8; ++Zeile) {
        EXPECT_EQ(Text(Zeile, S), Erwartet[static_cast<std::size_t>(Zeile)].first) << Zeile;
        EXPECT_EQ(Text(Zeile, K), Erwartet[static_cast<std::size_t>(Zeile)].second) << Zeile;
    }

    // Sorted like the other columns: unknown first when ascending, ties in file order.
    Modell.sort(S, Qt::AscendingOrder);
    EXPECT_EQ(Raenge(), (std::vector<int>{3, 4, 5, 6, 7, 8, 2, 1}));
    Modell.sort(S, Qt::DescendingOrder);
    EXPECT_EQ(Raenge(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    Modell.sort(K, Qt::DescendingOrder);
    EXPECT_EQ(Raenge(), (std::vector<int>{2, 1, 3, 4, 5, 6, 7, 8}));
    Modell.SetzeStufenfilter(4);
    EXPECT_EQ(Raenge(), (std::vector<int>{2, 8}));

    // New data drops the figures of the old.
    Modell.SetzeDaten(Lade(KLASSE));
    EXPECT_EQ(Modell.Ergebnisangaben(), nullptr);
    EXPECT_EQ(Text(0, S), QString());
}

TEST_F(Ranglistenmodell, GivesOnePupilsResultsInFileOrder) {
    // The line numbers of the rows of the pupil of exactly that name.
    const auto Nummern = [this](const QString& Name) {
        const TSchuelerErgebnisse Ergebnisse = Modell.ErgebnisseVon(Name);
        std::vector<int> Ergebnis;
        for (std::size_t k = 0; k < Ergebnisse.size(); ++k)
            Ergebnis.push_back(Ergebnisse[k].Nummer);
        return Ergebnis;
    };
    EXPECT_EQ(Nummern(QStringLiteral("Lena")), (std::vector<int>{1, 8}));
    EXPECT_EQ(Nummern(QStringLiteral("lena")), (std::vector<int>{6}));
    EXPECT_EQ(Nummern(QStringLiteral("Kaputt")), (std::vector<int>{4}));
    EXPECT_TRUE(Nummern(QStringLiteral("LENA")).empty());
    EXPECT_TRUE(Nummern(QString()).empty());

    const TSchuelerErgebnisse Lena = Modell.ErgebnisseVon(QStringLiteral("Lena"));
    EXPECT_EQ(Lena.Daten.get(), Modell.Daten());
    EXPECT_EQ(Lena[0].Erfolgszahl, 1250);
    EXPECT_EQ(Lena.Felder(0).Feld[5], "02.01.2025 08:00:00");
    EXPECT_EQ(AlsDatumZeit(Lena[0].Zeitpunkt), QDateTime(QDate(2025, 1, 2), QTime(8, 0, 0)));
    EXPECT_EQ(AlsDatumZeit(Lena[1].Zeitpunkt), QDateTime(QDate(2024, 12, 31), QTime(0, 0, 1)));
    EXPECT_FALSE(AlsDatumZeit(KEIN_ZEITPUNKT).isValid());
    EXPECT_EQ(AlsDatumZeit(-1), QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59)));
}

TEST_F(Ranglistenmodell, FindsANameWhoseBytesAreNoValidUtf8) {
    Modell.SetzeDaten(Lade("B\xff;1;2;3;4;14.12.2024\rB;1;2;3;4;15.12.2024\r\x01"));
    const QString Name = Modell.index(0, SPIELER).data().toString();
    EXPECT_EQ(Name, QString::fromUtf8("B\xff"));
    const TSchuelerErgebnisse Ergebnisse = Modell.ErgebnisseVon(Name);
    ASSERT_EQ(Ergebnisse.size(), 1u);
    EXPECT_EQ(Ergebnisse[0].Nummer, 1);
}

TEST_F(Ranglistenmodell, ControlCharactersShowAsVisibleSignsButNamesStayExact) {
    Modell.SetzeDaten(Lade("\nTim\t\x02;1;2;3;4;14.12.2024\r\x01"));
    EXPECT_EQ(Text(0, SPIELER), QStringLiteral("\u21B5Tim\u2192\u00B7"));
    EXPECT_EQ(Modell.Spielername(0), QStringLiteral("\nTim\t\x02"));
    EXPECT_EQ(Modell.ErgebnisseVon(QStringLiteral("\nTim\t\x02")).size(), 1u);
}

TEST_F(Ranglistenmodell, NoDataNoRows) {
    Modell.SetzeDaten(nullptr);
    EXPECT_EQ(Modell.rowCount(), 0);
    EXPECT_EQ(Modell.Zaehle().Ergebnisse, 0u);
    EXPECT_TRUE(Modell.ErgebnisseVon(QStringLiteral("Lena")).empty());
}

} // namespace
} // namespace fribo
