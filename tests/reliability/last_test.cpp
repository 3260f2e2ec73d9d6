// Eight copies of the program saving into one file at the same time lose no result, save
// none twice, and keep the file in ranking order. Thirty computers finishing competitions at
// once save every result and its tasks exactly once.

#include "gemeinsam.h"
#include "prozesse.h"

#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "results/rangliste.h"
#include "results/ranglistenpflege.h"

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

// Puts the save under contention: helper processes work on one file in a temporary folder at the
// same time, and the test reads the file only after they have ended. The helpers need not report
// what they saved, because Ergebnis gives the same result for the same writer and number in either
// process, and RecordToString must then yield the same line. The second test also edits the file
// while the helpers save.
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
        // A failed start leaves Pid at -1, and waitpid with -1 would take the status of whichever
        // child ended, so such a helper must not reach Warte.
        ASSERT_GT(Helfer.back().Pid, 0);
    }
    // Waiting begins only after the last start; waiting in the loop above would run the helpers
    // one after another.
    for (const THelfer& Einer : Helfer) {
        EXPECT_EQ(Warte(Einer.Pid), 0) << "a helper could not save (its message is above)";
        ::close(Einer.Ausgabe);
    }

    const std::string Inhalt = LiesDatei(Pfad);
    // Zeilen drops whatever follows the last carriage return, so the form is checked first: a
    // cut-off last line would otherwise just be missing from the list.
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
            // operator[] gives 0 for an absent line, so a lost result shows as 0 and a doubled one
            // as 2.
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
        // Only results of one writer are compared, since the order in which different processes
        // get to save is not fixed. If P3-4 and P3-19 have equal keys, 19 must stand lower, and
        // Letzte then holds 19 for the next equal one.
        if (const auto Gefunden = Letzte.find(Schluessel); Gefunden != Letzte.end()) {
            EXPECT_LT(Gefunden->second, Nummer)
                << Alle[i] << " stands above an equal result saved before it";
        }
        Letzte[Schluessel] = Nummer;
        if (i > 0) {
            const TDatensatz Davor = Rangliste.StringToRecord(Alle[i - 1] + "\r");
            // Tuples compare from the left: 95 points at 50 % with 12 right may stand above 95
            // points at 33.33 % with 13 right. Checking neighbours covers the whole file.
            EXPECT_GE(std::tie(Davor.Erfolgszahl, Davor.Quote, Davor.AnzahlRichtige),
                      std::tie(Datensatz.Erfolgszahl, Datensatz.Quote, Datensatz.AnzahlRichtige))
                << "line " << i << " ranks above the line before it";
        }
    }
    RecordProperty("saves", static_cast<int>(Alle.size()));
}

// Thirty computers of a class finish ten competitions each at the same moment: every result is
// in the ranking file once, and its tasks are in the record once, whole, in the file of the
// computer that made them, which holds nothing else.
TEST(Last, DreissigRechnerSpeichernAufgabenZugleich) {
    constexpr int RECHNER = 30;
    constexpr int WETTBEWERBE = 10;
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::string Pfad =
        (std::filesystem::path(Ordner.path().toStdString()) / "sieger.txt").string();
    SchreibeDatei(Pfad, "\x01");
    std::vector<THelfer> Helfer;
    for (int Rechner = 0; Rechner < RECHNER; ++Rechner) {
        Helfer.push_back(StarteHelfer(
            {"wettbewerbe", Pfad, std::to_string(Rechner), std::to_string(WETTBEWERBE)}));
        ASSERT_GT(Helfer.back().Pid, 0);
    }
    for (const THelfer& Einer : Helfer) {
        EXPECT_EQ(Warte(Einer.Pid), 0) << "a helper could not save (its message is above)";
        ::close(Einer.Ausgabe);
    }

    const std::string Inhalt = LiesDatei(Pfad);
    ASSERT_EQ(Formfehler(Inhalt), "");
    std::map<std::string, int> Ergebnisse;
    for (const std::string& Zeile : Zeilen(Inhalt))
        ++Ergebnisse[Zeile.substr(0, Zeile.find(';'))];
    const std::vector<std::string> Dateien = AufgabendateienVon(Pfad);
    ASSERT_EQ(Dateien.size(), static_cast<std::size_t>(RECHNER));
    for (int Rechner = 0; Rechner < RECHNER; ++Rechner) {
        SCOPED_TRACE("PC" + std::to_string(Rechner));
        const std::string Datei =
            AufgabendateiFuer(Pfad, "PC" + std::to_string(Rechner), "2024-12-14");
        const std::string Protokoll = LiesDatei(Datei);
        ASSERT_TRUE(Protokoll.starts_with(AUFGABEN_KOPFZEILE));
        const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Protokoll);
        EXPECT_EQ(Gelesen.Beschaedigt, 0u);
        std::map<std::string, int> Aufgaben;
        for (const TAufgabenZeile& Zeile : Gelesen.Zeilen)
            ++Aufgaben[Zeile.Uebung.Name];
        EXPECT_EQ(Aufgaben.size(), static_cast<std::size_t>(WETTBEWERBE));
        for (int Nummer = 0; Nummer < WETTBEWERBE; ++Nummer) {
            const std::string Name = Ergebnis(Rechner, Nummer).Teilnehmer;
            EXPECT_EQ(Ergebnisse[Name], 1) << Name;
            EXPECT_EQ(Aufgaben[Name], AUFGABEN_PRO_ERGEBNIS) << Name;
        }
    }
    EXPECT_EQ(Ergebnisse.size(), static_cast<std::size_t>(RECHNER * WETTBEWERBE));
}

// The teacher deletes and renames in a loop while two pupils' copies save 100 results each:
// every pupil result is in the file exactly once, and every change did exactly what it said.
TEST(Last, LehrerBearbeitetWaehrendZweiProzesseSpeichern) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
    const std::string Pfad = (Verzeichnis / "sieger.txt").string();
    // Joke names to delete one by one, and a pupil under a variant of her name.
    const TRangliste Rangliste(DeutscheUmgebung(Pfad));
    std::vector<std::string> Witze;
    std::string Anfang;
    for (int i = 0; i < 30; ++i) {
        TDatensatz Witz = Ergebnis(90, i);
        Witz.Teilnehmer = "Witz" + std::to_string(i);
        Witze.push_back(Rangliste.RecordToString(Witz));
        TDatensatz Variante = Ergebnis(91, i);
        Variante.Teilnehmer = "Lena M.";
        Anfang = Rangliste.ErgaenzeDatensatzInRangliste(
            Variante, Rangliste.ErgaenzeDatensatzInRangliste(Witz, Anfang));
    }
    // Must come before the helpers start, or this prepared text would overwrite results they had
    // saved.
    SchreibeDatei(Pfad, Anfang);

    std::vector<THelfer> Helfer;
    for (int Prozess = 0; Prozess < 2; ++Prozess) {
        Helfer.push_back(
            StarteHelfer({"reihe", Pfad, std::to_string(Prozess), std::to_string(100)}));
        ASSERT_GT(Helfer.back().Pid, 0);
    }
    // Holds the spelling now in the file. It flips each round, so after 30 rounds it is "Lena M."
    // again.
    std::string Name = "Lena M.";
    for (std::size_t i = 0; i < Witze.size(); ++i) {
        const TPflegeergebnis Geloescht = LoescheZeilen(Pfad, {Witze[i]}, ",");
        EXPECT_EQ(Geloescht.Entfernt, std::vector<std::string>{Witze[i]});
        EXPECT_TRUE(Geloescht.Fehlend.empty());
        const std::string Neu = Name == "Lena M." ? "Lena" : "Lena M.";
        const TPflegeergebnis Umbenannt = BenenneUm(Pfad, Name, Neu, ",");
        // Helpers insert lines between these calls, yet each rename must find all 30 lines,
        // whatever was saved since the last one.
        EXPECT_EQ(Umbenannt.Entfernt.size(), 30u);
        for (std::size_t j = 0; j < Umbenannt.Neu.size(); ++j)
            EXPECT_EQ(Umbenannt.Neu[j], Neu + Umbenannt.Entfernt[j].substr(Name.size()));
        Name = Neu;
    }
    for (const THelfer& Einer : Helfer) {
        EXPECT_EQ(Warte(Einer.Pid), 0) << "a helper could not save (its message is above)";
        ::close(Einer.Ausgabe);
    }

    const std::string Inhalt = LiesDatei(Pfad);
    ASSERT_EQ(Formfehler(Inhalt), "");
    std::map<std::string, int> Gesehen;
    int Varianten = 0;
    for (const std::string& Zeile : Zeilen(Inhalt)) {
        ++Gesehen[Zeile];
        EXPECT_FALSE(Zeile.starts_with("Witz")) << Zeile;
        // The semicolon keeps "Lena" from matching "Lena M.;", so lines left under the other
        // spelling make the count fall short of 30.
        Varianten += Zeile.starts_with(Name + ";") ? 1 : 0;
    }
    EXPECT_EQ(Varianten, 30);
    for (int Prozess = 0; Prozess < 2; ++Prozess)
        for (int Nummer = 0; Nummer < 100; ++Nummer) {
            std::string Zeile = Rangliste.RecordToString(Ergebnis(Prozess, Nummer));
            Zeile.pop_back();
            EXPECT_EQ(Gesehen[Zeile], 1) << Zeile;
        }
}

} // namespace
