// A copy of the program that is killed at any moment of a save (SIGKILL, so nothing of it
// runs any more) leaves the ranking file as it was before that save or as it is after it,
// never anything between; its lock does not block the next save, and that save leaves no
// temporary file behind.

#include "gemeinsam.h"
#include "gemeinsam/wie_fribo.h"
#include "prozesse.h"

#include "ablage/ausgang.h"
#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "results/rangliste.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace fribo;
using namespace fribo::zuverlaessigkeit;

constexpr int ANZAHL_ABBRUECHE = 250;
constexpr int ANZAHL_NACHTRAG_ABBRUECHE = 100;
constexpr int TEST_SCHREIBER = 99; // the results this test saves between the kills
constexpr int HELFER_SCHREIBER = 1;

// Removes the temporary outbox folders of the killed process Pid.
void EntferneAusgaengeVon(pid_t Pid) {
    namespace fs = std::filesystem;
    const std::string Praefix = TAusgangsordner::Praefix(Pid);
    std::error_code Fehler;
    for (const fs::directory_entry& Eintrag : fs::directory_iterator(fs::temp_directory_path()))
        if (Eintrag.path().filename().string().starts_with(Praefix))
            fs::remove_all(Eintrag.path(), Fehler);
}

TEST(Absturz, SigkillMittenImSpeichernLaesstAltenOderNeuenInhalt) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
    const std::string Pfad = (Verzeichnis / "sieger.txt").string();
    const TRangliste Vorhersage(DeutscheUmgebung(Pfad));

    std::mt19937 Zufall(20241214);
    // Long enough to reach every step of several saves: the helper's first save, which sets
    // up the lock file's machinery, takes several milliseconds after it reports ready.
    std::uniform_int_distribution<int> Wartezeit(0, 30000);
    int NaechsteNummer = 0;
    int Abgebrochen = 0;      // kills that left a temporary file, so hit a write in progress
    int Gespeichert = 0;      // saves the helpers completed
    int NeuerAlsGemeldet = 0; // kills after a complete save, before it could say so

    for (int Lauf = 0; Lauf < ANZAHL_ABBRUECHE; ++Lauf) {
        SCOPED_TRACE("kill " + std::to_string(Lauf));
        const std::string Vorher = LiesDatei(Pfad);

        THelfer Helfer = StarteHelfer(
            {"schleife", Pfad, std::to_string(HELFER_SCHREIBER), std::to_string(NaechsteNummer)});
        ASSERT_GT(Helfer.Pid, 0);
        ASSERT_EQ(LiesZeichen(Helfer.Ausgabe), 'R') << "the helper did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(Wartezeit(Zufall)));
        ::kill(Helfer.Pid, SIGKILL);
        ASSERT_EQ(Warte(Helfer.Pid), 128 + SIGKILL) << "the helper ended before it was killed";
        // A save killed in the middle leaves its outbox folder behind.
        EntferneAusgaengeVon(Helfer.Pid);
        int Gemeldet = 0;
        while (const char Zeichen = LiesZeichen(Helfer.Ausgabe)) {
            ASSERT_EQ(Zeichen, 'S');
            ++Gemeldet;
        }
        ::close(Helfer.Ausgabe);

        // The contents before and after the save that may have been cut off.
        std::string Alt = Vorher;
        for (int i = 0; i < Gemeldet; ++i)
            Alt = Vorhersage.ErgaenzeDatensatzInRangliste(
                Ergebnis(HELFER_SCHREIBER, NaechsteNummer + i), Alt);
        const std::string Neu = Vorhersage.ErgaenzeDatensatzInRangliste(
            Ergebnis(HELFER_SCHREIBER, NaechsteNummer + Gemeldet), Alt);
        const std::string Nachher = LiesDatei(Pfad);
        if (Nachher != Alt) {
            ASSERT_EQ(Nachher, Neu) << "neither the content before nor after the save";
            ++NeuerAlsGemeldet;
        }
        if (!Nachher.empty()) {
            ASSERT_EQ(Formfehler(Nachher), "");
        }
        Gespeichert += Gemeldet + (Nachher == Neu ? 1 : 0);
        NaechsteNummer += Gemeldet + 1;
        if (Eintraege(Verzeichnis).size() > 2 ||
            (Eintraege(Verzeichnis).size() == 2 &&
             !std::filesystem::exists(Verzeichnis / "sieger.txt.lock")))
            ++Abgebrochen;

        // The next save goes through at once (a lock left by the killed helper would block it
        // for far longer than a save waits) and cleans up.
        const TDatensatz Eigenes = Ergebnis(TEST_SCHREIBER, Lauf);
        TRangliste Rangliste(DeutscheUmgebung(Pfad));
        const std::string Sperre = LiesDatei(Verzeichnis / "sieger.txt.lock");
        ASSERT_NO_THROW(SpeichereWieFribo(Rangliste, Eigenes))
            << "lock file left by the killed helper: "
            << (std::filesystem::exists(Verzeichnis / "sieger.txt.lock")
                    ? "\"" + Sperre + "\" (" + std::to_string(Sperre.size()) + " bytes)"
                    : std::string("none"));
        ASSERT_EQ(LiesDatei(Pfad), Vorhersage.ErgaenzeDatensatzInRangliste(Eigenes, Nachher));
        ASSERT_EQ(Eintraege(Verzeichnis), std::vector<std::string>{"sieger.txt"})
            << "a temporary or lock file was left behind";
    }
    const auto Zeilenzahl = Zeilen(LiesDatei(Pfad)).size();
    EXPECT_EQ(Zeilenzahl, static_cast<std::size_t>(Gespeichert + ANZAHL_ABBRUECHE));
    RecordProperty("kills", ANZAHL_ABBRUECHE);
    RecordProperty("kills_during_write", Abgebrochen);
    RecordProperty("helper_saves", Gespeichert);
    std::printf("%d kills, %d of them left a temporary file; %d saves of the helpers, %d of them "
                "complete but unreported; %zu lines in the end\n",
                ANZAHL_ABBRUECHE, Abgebrochen, Gespeichert, NeuerAlsGemeldet, Zeilenzahl);
}

// A Fribo killed at any moment while it keeps a result and its tasks in its outbox, or saves
// the kept ones, leaves an outbox that reads; at the next start every result it said it kept
// arrives in the ranking file and its tasks in the record, each once: no result, no block of
// tasks arrives twice or torn.
TEST(Absturz, SigkillBeimNachtragenVerliertUndDoppeltNichts) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
    std::filesystem::create_directory(Verzeichnis / "echt");
    const std::filesystem::path Datei = Verzeichnis / "echt" / "sieger.txt";
    // The class's file exists: a kept result never makes a new one.
    SchreibeDatei(Datei, "\x01");
    TAusgang Ausgang((Verzeichnis / "ausgang").string(), {Ranglistenregeln(","), Aufgabenregeln()});
    const std::string Protokoll = AufgabendateiFuer(Datei.string(), "PC07", "2024-12-14");

    std::mt19937 Zufall(20241216);
    // The first result is kept some 50 ms after the helper reports ready; later ones follow
    // every few milliseconds.
    std::uniform_int_distribution<int> Wartezeit(0, 150000);
    std::vector<std::string> Zugesagt; // names of the results the helpers said they kept
    int NaechsteNummer = 0;
    int Nachgetragen = 0; // kept results that only the next start saved
    for (int Lauf = 0; Lauf < ANZAHL_NACHTRAG_ABBRUECHE; ++Lauf) {
        SCOPED_TRACE("kill " + std::to_string(Lauf));
        THelfer Helfer =
            StarteHelfer({"nachtrag", Verzeichnis.string(), std::to_string(HELFER_SCHREIBER),
                          std::to_string(NaechsteNummer)});
        ASSERT_GT(Helfer.Pid, 0);
        ASSERT_EQ(LiesZeichen(Helfer.Ausgabe), 'R') << "the helper did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(Wartezeit(Zufall)));
        ::kill(Helfer.Pid, SIGKILL);
        ASSERT_EQ(Warte(Helfer.Pid), 128 + SIGKILL) << "the helper ended before it was killed";
        int Behalten = 0;
        while (const char Zeichen = LiesZeichen(Helfer.Ausgabe)) {
            if (Zeichen == 'B')
                Zugesagt.push_back(
                    Ergebnis(HELFER_SCHREIBER, NaechsteNummer + Behalten++).Teilnehmer);
            else
                ASSERT_EQ(Zeichen, 'T');
        }
        ::close(Helfer.Ausgabe);
        NaechsteNummer += Behalten + 1;

        // The next start, with the share reachable.
        SetzeVerknuepfung(Verzeichnis / "klasse", Verzeichnis / "echt");
        const TAblageergebnis Stand = Ausgang.TrageNach();
        ASSERT_EQ(Stand.Hinweis, "");
        ASSERT_EQ(Stand.Wartend, 0);
        ASSERT_EQ(Stand.WartendSonst, 0);
        Nachgetragen += Stand.Nachgetragen;
        const std::string Inhalt = LiesDatei(Datei);
        ASSERT_EQ(Formfehler(Inhalt), "");
        std::map<std::string, int> Anzahl;
        for (const std::string& Zeile : Zeilen(Inhalt))
            ++Anzahl[Zeile.substr(0, Zeile.find(';'))];
        for (const auto& [Name, Mal] : Anzahl)
            ASSERT_EQ(Mal, 1) << Name << " is in the file more than once";
        for (const std::string& Name : Zugesagt)
            ASSERT_EQ(Anzahl[Name], 1) << Name << " was kept and got lost";

        // The record: one column name line at its head, every block whole and once.
        const std::string Aufgaben = LiesDatei(Protokoll);
        if (!Zugesagt.empty() || !Aufgaben.empty()) {
            ASSERT_TRUE(Aufgaben.starts_with(AUFGABEN_KOPFZEILE));
            ASSERT_EQ(Aufgaben.find(AUFGABEN_KOPFZEILE, 1), std::string::npos);
        }
        const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Aufgaben);
        ASSERT_EQ(Gelesen.Beschaedigt, 0u);
        std::map<std::string, int> Aufgabenzahl;
        for (const TAufgabenZeile& Zeile : Gelesen.Zeilen)
            ++Aufgabenzahl[Zeile.Uebung.Name];
        for (const auto& [Name, Mal] : Aufgabenzahl) {
            ASSERT_EQ(Mal, AUFGABEN_PRO_ERGEBNIS) << Name << "'s tasks are there torn or twice";
            ASSERT_EQ(Anzahl[Name], 1) << Name << "'s tasks are there without the result";
        }
        for (const std::string& Name : Zugesagt)
            ASSERT_EQ(Aufgabenzahl[Name], AUFGABEN_PRO_ERGEBNIS)
                << Name << "'s tasks were kept and got lost";
    }
    std::printf("%d kills; %zu results kept, %d of them saved only at the next start\n",
                ANZAHL_NACHTRAG_ABBRUECHE, Zugesagt.size(), Nachgetragen);
}

// A copy killed after its new file got its name and before the rename leaves that file
// (the ranking file's name, a dot and six characters) beside the ranking file. The next save
// does not leave it lying there.
TEST(Absturz, TemporaereDateiEinesAbgebrochenenSpeicherns) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const std::filesystem::path Verzeichnis = Ordner.path().toStdString();
    const std::string Pfad = (Verzeichnis / "sieger.txt").string();
    TRangliste Rangliste(DeutscheUmgebung(Pfad));
    SpeichereWieFribo(Rangliste, Ergebnis(1, 1));
    const std::string Alt = LiesDatei(Pfad);
    {
        std::ofstream Rest(Verzeichnis / "sieger.txt.xQ3vZk", std::ios::binary);
        Rest << Rangliste.ErgaenzeDatensatzInRangliste(Ergebnis(1, 2), Alt);
    }

    ASSERT_NO_THROW(SpeichereWieFribo(Rangliste, Ergebnis(1, 3)));
    EXPECT_EQ(LiesDatei(Pfad), Rangliste.ErgaenzeDatensatzInRangliste(Ergebnis(1, 3), Alt));
    EXPECT_EQ(Eintraege(Verzeichnis), std::vector<std::string>{"sieger.txt"});
}

} // namespace
