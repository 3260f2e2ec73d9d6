// Eight copies of the program saving into one file at the same time lose no result, save
// none twice, and keep the file in ranking order.

#include "gemeinsam.h"
#include "prozesse.h"

#include "results/rangliste.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace fribo;
using namespace fribo::zuverlaessigkeit;

constexpr int ANZAHL_PROZESSE = 8;
constexpr int SPEICHERUNGEN_JE_PROZESS = 100;

TEST(Last, AchtProzesseJeHundertSpeicherungen) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
    const std::string Pfad = (Verzeichnis / "sieger.txt").string();

    std::vector<THelfer> Helfer;
    for (int Prozess = 0; Prozess < ANZAHL_PROZESSE; ++Prozess) {
        Helfer.push_back(StarteHelfer(
            {"reihe", Pfad, std::to_string(Prozess), std::to_string(SPEICHERUNGEN_JE_PROZESS)}));
        ASSERT_GT(Helfer.back().Pid, 0);
    }
    for (const THelfer& Einer : Helfer) {
        EXPECT_EQ(Warte(Einer.Pid), 0) << "a helper could not save (its message is above)";
        ::close(Einer.Ausgabe);
    }

    const std::string Inhalt = LiesDatei(Pfad);
    ASSERT_EQ(Formfehler(Inhalt), "");
    const std::vector<std::string> Alle = Zeilen(Inhalt);
    EXPECT_EQ(Alle.size(), static_cast<std::size_t>(ANZAHL_PROZESSE * SPEICHERUNGEN_JE_PROZESS));

    // Each result exactly once, as its writer made it.
    const TRangliste Rangliste(DeutscheUmgebung(Pfad));
    std::map<std::string, int> Gesehen;
    for (const std::string& Zeile : Alle)
        ++Gesehen[Zeile];
    for (int Prozess = 0; Prozess < ANZAHL_PROZESSE; ++Prozess)
        for (int Nummer = 0; Nummer < SPEICHERUNGEN_JE_PROZESS; ++Nummer) {
            std::string Zeile = Rangliste.RecordToString(Ergebnis(Prozess, Nummer));
            Zeile.pop_back();
            EXPECT_EQ(Gesehen[Zeile], 1) << Zeile;
        }

    // Ranking order: points, then rate, then right answers, never rising. Among equal
    // results each writer's come in the order it saved them.
    std::map<std::tuple<int, int, double, int>, int> Letzte; // writer and keys: last number
    for (std::size_t i = 0; i < Alle.size(); ++i) {
        const TDatensatz Datensatz = Rangliste.StringToRecord(Alle[i] + "\r");
        int Schreiber = -1;
        int Nummer = -1;
        ASSERT_EQ(std::sscanf(Datensatz.Teilnehmer.c_str(), "P%d-%d", &Schreiber, &Nummer), 2);
        const auto Schluessel = std::make_tuple(Schreiber, Datensatz.Erfolgszahl, Datensatz.Quote,
                                                Datensatz.AnzahlRichtige);
        if (const auto Gefunden = Letzte.find(Schluessel); Gefunden != Letzte.end()) {
            EXPECT_LT(Gefunden->second, Nummer)
                << Alle[i] << " stands above an equal result saved before it";
        }
        Letzte[Schluessel] = Nummer;
        if (i > 0) {
            const TDatensatz Davor = Rangliste.StringToRecord(Alle[i - 1] + "\r");
            EXPECT_GE(std::tie(Davor.Erfolgszahl, Davor.Quote, Davor.AnzahlRichtige),
                      std::tie(Datensatz.Erfolgszahl, Datensatz.Quote, Datensatz.AnzahlRichtige))
                << "line " << i << " ranks above the line before it";
        }
    }
    RecordProperty("saves", static_cast<int>(Alle.size()));
}

} // namespace
