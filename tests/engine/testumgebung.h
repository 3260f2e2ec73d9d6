#pragma once
// Scripted window, random source and result display, so a whole exercise runs in a test
// without Qt and without waiting.

#include "engine/rechentrainer.h"
#include "gemeinsam/feste_umgebung.h"
#include "gemeinsam/wie_fribo.h"
#include "support/regional.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace fribo::test {

// Records every call; the answer field's text is set by the test.
class TSkriptFenster final : public TRechentrainerFenster {
public:
    void SetzeLabel(TLabel Label, const std::string& Text) override { Labels[Label] = Text; }
    void SetzeTitel(const std::string& Text) override { Titel = Text; }
    std::string LiesEingabe() const override { return Eingabe; }
    void LeereEingabe() override { Eingabe.clear(); }
    void SetzeStartAktiv(bool Aktiv) override {
        StartAktiv = Aktiv;
        Protokoll.push_back(Aktiv ? "Start an" : "Start aus");
    }
    void SetzeEingabeAktiv(bool Aktiv) override {
        EingabeAktiv = Aktiv;
        Protokoll.push_back(Aktiv ? "Eingabe an" : "Eingabe aus");
    }
    void FokussiereEingabe() override { Protokoll.push_back("Fokus"); }
    void SetzeTimerAktiv(bool Aktiv) override {
        TimerAktiv = Aktiv;
        Protokoll.push_back(Aktiv ? "Timer an" : "Timer aus");
    }
    void Zeige() override {
        Sichtbar = true;
        Protokoll.push_back("Zeige");
    }
    void Schliesse() override {
        Sichtbar = false;
        Protokoll.push_back("Schliesse");
    }

    std::string Label(TLabel Label) const {
        const auto Eintrag = Labels.find(Label);
        return Eintrag == Labels.end() ? std::string{} : Eintrag->second;
    }
    // "Label1 Label2 Label3": the task as the window shows it.
    std::string Aufgabe() const {
        return Label(TLabel::Label1) + ' ' + Label(TLabel::Label2) + ' ' + Label(TLabel::Label3);
    }

    std::map<TLabel, std::string> Labels;
    std::string Titel;
    std::string Eingabe;
    bool StartAktiv = true;   // enabled at design
    bool EingabeAktiv = true; // enabled at design
    bool TimerAktiv = false;
    bool Sichtbar = false;
    std::vector<std::string> Protokoll;
};

// Returns the queued draws in order. A draw beyond the queue, or with another bound than the
// queued one, fails the test.
class TSkriptZufall final : public TZufallsquelle {
public:
    static constexpr int BELIEBIG = -1; // bound not checked

    void Initialisiere() override { ++AnzahlInitialisierungen; }
    int ZieheUnter(int n) override {
        ++AnzahlZiehungen;
        if (Ziehungen.empty()) {
            ADD_FAILURE() << "unexpected draw below " << n;
            return 0;
        }
        const auto [Grenze, Wert] = Ziehungen.front();
        Ziehungen.pop_front();
        if (Grenze != BELIEBIG) {
            EXPECT_EQ(n, Grenze) << "bound of draw " << AnzahlZiehungen;
        }
        EXPECT_LT(Wert, n);
        return Wert;
    }
    void Gib(int Grenze, int Wert) { Ziehungen.push_back({Grenze, Wert}); }

    std::deque<std::pair<int, int>> Ziehungen;
    int AnzahlInitialisierungen = 0;
    int AnzahlZiehungen = 0;
};

class TAufzeichnendeAnzeige final : public TErgebnisAnzeige {
public:
    void ZeigeBericht(const TBerichtTexte& Texte) override {
        Berichte.push_back(Texte);
        if (BeimBericht)
            BeimBericht();
    }
    void ZeigeRangliste(const std::string& Siegeranzeige) override {
        Ranglisten.push_back(Siegeranzeige);
    }
    std::vector<TBerichtTexte> Berichte;
    std::vector<std::string> Ranglisten;
    std::function<void()> BeimBericht; // called after a report was recorded
};

// An engine wired to the doubles, German settings, a fixed clock, a steady clock the test moves
// on (Stoppuhrzeit) and a ranking file in a fresh temporary directory.
class TRechentrainerTest : public ::testing::Test {
protected:
    TRechentrainerTest()
        : Verzeichnis(NeuesVerzeichnis()),
          Trainer(Fenster, Zufall, Umgebung(), [this] { return Stoppuhrzeit; }) {}
    ~TRechentrainerTest() override {
        std::error_code Fehler;
        std::filesystem::remove_all(Verzeichnis, Fehler);
    }

    // Saves as Fribo does, through an outbox; a failed save throws out of the engine.
    TErgebnisUmgebung Umgebung() {
        TErgebnisUmgebung Ergebnis =
            testhilfen::DeutscheUmgebung((Verzeichnis / "sieger.txt").string(), &Anzeige);
        Ergebnis.Speicher = &Speicher;
        return Ergebnis;
    }

    static std::filesystem::path NeuesVerzeichnis() {
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string Name = "fribo_engine_" + std::string(Info->test_suite_name()) + "_" +
                           std::string(Info->name()) + "_" + std::to_string(::getpid());
        for (char& c : Name)
            if (c == '/')
                c = '_';
        const auto Pfad = std::filesystem::temp_directory_path() / Name;
        std::filesystem::remove_all(Pfad);
        std::filesystem::create_directories(Pfad);
        return Pfad;
    }

    void Uebergib(const std::string& Modus, const std::string& Art, int Level = 1, int Dauer = 30,
                  int Gesamtdauer = 300, bool Komma = false, const std::string& Name = "Anna") {
        Trainer.InitTraining(Name, Level, Dauer, Modus, Art, Gesamtdauer, Komma);
    }
    // The answer typed and confirmed with "ok".
    void Antworte(const std::string& Text) {
        Fenster.Eingabe = Text;
        Trainer.Button3Click();
    }
    // The right result of the task on screen as the player would type it.
    std::string RichtigeAntwort() const {
        return FormatiereZahl(Trainer.GibMirAufgabe().Ergebnis, TRegionaleEinstellungen::Deutsch());
    }
    void Ticke(int Anzahl) {
        for (int i = 0; i < Anzahl; ++i)
            Trainer.Timer1Timer();
    }
    std::string BerichtText() const {
        return Trainer.GibMirBericht() ? Trainer.GibMirBericht()->GibMirBerichtText()
                                       : std::string{};
    }

    std::filesystem::path Verzeichnis;
    TSkriptFenster Fenster;
    TSkriptZufall Zufall;
    TAufzeichnendeAnzeige Anzeige;
    TAusgangsspeicher Speicher{&Anzeige, ",", true};
    std::chrono::steady_clock::time_point Stoppuhrzeit{std::chrono::hours(1)};
    TRechentrainer Trainer;
};

} // namespace fribo::test
