// The exercise engine behind a scripted window: posing a task (StelleRechnung) and judging an
// answer (PruefeErgebnis).
//
// Both are private steps of the engine and are reached here the way the window reaches
// them: Enter in the answer field (Edit1KeyPress with a carriage return) runs PruefeErgebnis,
// and PruefeErgebnis always ends by posing the next task with StelleRechnung. So every figure
// is the time of one whole Enter, posing included, and is an upper bound for each of the two
// steps:
// - posing at an empty tree: Enter on an empty field at "Multiplikation" level 1. An empty
//   field is judged as a time-out, which records nothing, so the trees stay empty;
// - posing with 63 of 64 tasks solved: the same after 63 right answers, so drawing has to
//   find the one open task among 64 (about 64 draws, each a tree search);
// - judging: right, wrong and unreadable answers in a competition at level 3.
// The answer text is put into the field and the exercise restarted (its report grows by one
// line per answer) outside the timed part; each Enter is timed on its own.

#include "engine/rechentrainer.h"
#include "support/regional.h"
#include "zusammenfassung.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace fribo::bench {

namespace {

// Keeps the labels' texts and the answer field; everything else is a no-op.
class TSkriptFenster final : public TRechentrainerFenster {
public:
    void SetzeLabel(TLabel Label, const std::string& Text) override {
        Labels[static_cast<std::size_t>(Label)] = Text;
    }
    void SetzeTitel(const std::string&) override {}
    std::string LiesEingabe() const override { return Eingabe; }
    void LeereEingabe() override { Eingabe.clear(); }
    void SetzeStartAktiv(bool) override {}
    void SetzeEingabeAktiv(bool) override {}
    void FokussiereEingabe() override {}
    void SetzeTimerAktiv(bool) override {}
    void Zeige() override {}
    void Schliesse() override {}

    const std::string& Label(TLabel Label) const { return Labels[static_cast<std::size_t>(Label)]; }

    std::array<std::string, 11> Labels;
    std::string Eingabe;
};

// Restart after this many answers, so the report text stays small.
constexpr int NEUSTART = 4096;

struct TUebung {
    TUebung(std::string Modus, std::string Art, int Level)
        : Modus(std::move(Modus)), Art(std::move(Art)), Level(Level),
          Trainer(Fenster, Zufall, Umgebung()) {}

    static TErgebnisUmgebung Umgebung() {
        TErgebnisUmgebung U;
        U.Regional = TRegionaleEinstellungen::Deutsch();
        U.Dateipfad = "/nonexistent/fribo-bench/sieger.txt"; // no exercise here ends
        return U;
    }

    void Starte() {
        Trainer.Button2Click();
        Trainer.InitTraining("Anna", Level, 30, Modus, Art, 300, false);
        Trainer.Button1Click();
    }

    std::string RichtigeAntwort() const {
        return FormatiereZahl(Trainer.GibMirAufgabe().Ergebnis, TRegionaleEinstellungen::Deutsch());
    }

    void Antworte(const std::string& Text) {
        Fenster.Eingabe = Text;
        Trainer.Edit1KeyPress('\r');
    }

    std::string Modus;
    std::string Art;
    int Level;
    TSkriptFenster Fenster;
    TStandardZufall Zufall;
    TRechentrainer Trainer;
};

// Times each Enter alone; Neustart and Antwort run untimed. The benchmark's time is the
// mean of the Enters; the counter MEDIAN_NS holds the median of the single Enters, which
// the targets are set on (posing late in an exercise takes a random number of draws).
void MissEingaben(benchmark::State& State, TUebung& Uebung, const std::function<void()>& Neustart,
                  const std::function<std::string()>& Antwort) {
    std::vector<double> Dauern;
    Dauern.reserve(1 << 20);
    int Seit = 0;
    for (auto _ : State) {
        if (Seit++ == NEUSTART) {
            Neustart();
            Seit = 1;
        }
        Uebung.Fenster.Eingabe = Antwort();
        const auto Anfang = std::chrono::steady_clock::now();
        Uebung.Trainer.Edit1KeyPress('\r');
        const auto Ende = std::chrono::steady_clock::now();
        const double Sekunden = std::chrono::duration<double>(Ende - Anfang).count();
        State.SetIterationTime(Sekunden);
        Dauern.push_back(Sekunden * 1e9);
    }
    if (!Dauern.empty()) {
        const auto Mitte = Dauern.begin() + static_cast<std::ptrdiff_t>(Dauern.size() / 2);
        std::nth_element(Dauern.begin(), Mitte, Dauern.end());
        State.counters[MEDIAN_NS] = *Mitte;
    }
}

void StellenLeererBaum(benchmark::State& State) {
    TUebung Uebung("Training", "Multiplikation", 1);
    Uebung.Starte();
    MissEingaben(
        State, Uebung, [&] { Uebung.Starte(); }, [] { return std::string(); });
    if (Uebung.Trainer.GibMirAufgabe().MBaum || !Uebung.Trainer.UebungLaeuft() ||
        !Uebung.Fenster.Label(TLabel::Label4).starts_with("Zeit aus, "))
        State.SkipWithError("not a time-out at an empty tree");
}

void Stellen63Von64(benchmark::State& State) {
    TUebung Uebung("Training", "Multiplikation", 1);
    const auto Vorbereite = [&] {
        Uebung.Starte();
        while (Uebung.Trainer.GibMirTraining().AnzahlKorrekt < 63)
            Uebung.Antworte(Uebung.RichtigeAntwort());
    };
    Vorbereite();
    MissEingaben(State, Uebung, Vorbereite, [] { return std::string(); });
    if (Uebung.Trainer.GibMirTraining().AnzahlKorrekt != 63 || !Uebung.Trainer.UebungLaeuft())
        State.SkipWithError("not at 63 of 64 solved");
}

void Pruefen(benchmark::State& State, const std::function<std::string(const TUebung&)>& Antwort,
             const std::string& Urteil) {
    TUebung Uebung("Wettbewerb", "Addition", 3);
    Uebung.Starte();
    MissEingaben(
        State, Uebung, [&] { Uebung.Starte(); }, [&] { return Antwort(Uebung); });
    if (!Uebung.Fenster.Label(TLabel::Label4).starts_with(Urteil))
        State.SkipWithError(("verdict was " + Uebung.Fenster.Label(TLabel::Label4)).c_str());
}

} // namespace

void RegistriereEngineBenchmarks() {
    const auto Registriere = [](const std::string& Name, auto Funktion) {
        benchmark::RegisterBenchmark(("Engine/" + Name).c_str(), Funktion)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    };
    Registriere("Stellen_leererBaum", StellenLeererBaum);
    Registriere("Stellen_63von64", Stellen63Von64);
    Registriere("Pruefen_richtig", [](benchmark::State& S) {
        Pruefen(
            S, [](const TUebung& U) { return U.RichtigeAntwort(); }, "Bravo, richtig!");
    });
    Registriere("Pruefen_falsch", [](benchmark::State& S) {
        Pruefen(
            S, [](const TUebung&) { return std::string("99999"); }, "Falsch, ");
    });
    Registriere("Pruefen_unlesbar", [](benchmark::State& S) {
        Pruefen(
            S, [](const TUebung&) { return std::string("zwölf"); }, "Fehlerhafte Eingabe, ");
    });
}

} // namespace fribo::bench
