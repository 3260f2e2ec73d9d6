// The task record: the lines of one competition's 60 tasks, and reading a record of 10^6 lines
// (kept, or only visited) and deriving a pupil's practice box from it. A record of 10^6 damaged
// lines built to make a reader scan far (opening quotes that pair up across lines) shows that
// reading stays linear.

#include "results/aufgabenprotokoll.h"
#include "results/ranglistenzeile.h"
#include "support/regional.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace fribo::bench {
namespace {

constexpr int AUFGABEN_PRO_WETTBEWERB = 60;
constexpr int SCHUELER = 25;
constexpr int ZEILEN = 1'000'000;

std::string Stempel(int Tag, int Sekunde) {
    // Days from 01.09.2025 on, within months of 28 days for simplicity.
    char Text[32];
    std::snprintf(Text, sizeof Text, "%02d.%02d.%04d %02d:%02d:%02d", 1 + Tag % 28,
                  1 + (8 + Tag / 28) % 12, 2025 + (8 + Tag / 28) / 12, 8 + Sekunde / 3600 % 8,
                  Sekunde / 60 % 60, Sekunde % 60);
    return Text;
}

std::vector<TAufgabenEintrag> Wettbewerb(int Nummer) {
    std::vector<TAufgabenEintrag> Aufgaben;
    for (int i = 0; i < AUFGABEN_PRO_WETTBEWERB; ++i) {
        const int a = 2 + (Nummer * 7 + i) % 8;
        const int b = 2 + (Nummer * 3 + i * 5) % 8;
        const bool Richtig = (Nummer + i) % 5 != 0;
        Aufgaben.push_back({"*", std::to_string(a), std::to_string(b),
                            Richtig ? std::to_string(a * b) : std::to_string(a * b + 1),
                            Richtig ? TUrteil::Richtig : TUrteil::Falsch,
                            800 + (Nummer * 131 + i * 977) % 5000});
    }
    return Aufgaben;
}

// A class's record of ZEILEN lines: competitions of 60 tasks, pupils in turn, a day after each
// round of the class.
const std::string& Protokoll() {
    static const std::string Inhalt = [] {
        std::string Text(AUFGABEN_KOPFZEILE);
        for (int Nummer = 0; Nummer * AUFGABEN_PRO_WETTBEWERB < ZEILEN; ++Nummer) {
            const TUebungsangaben Uebung{"Schüler " + std::to_string(Nummer % SCHUELER),
                                         Stempel(Nummer / SCHUELER, Nummer * 17), 1, 10, false};
            Text += FormatiereAufgaben(Uebung, Wettbewerb(Nummer));
        }
        return Text;
    }();
    return Inhalt;
}

void BM_FormatiereWettbewerb(benchmark::State& State) {
    const TUebungsangaben Uebung{"Lena", "14.12.2024 11:13:05", 1, 10, false};
    const std::vector<TAufgabenEintrag> Aufgaben = Wettbewerb(1);
    for (auto _ : State)
        benchmark::DoNotOptimize(FormatiereAufgaben(Uebung, Aufgaben));
}

void BM_LiesProtokoll(benchmark::State& State) {
    const std::string& Inhalt = Protokoll();
    for (auto _ : State) {
        const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Inhalt);
        benchmark::DoNotOptimize(Gelesen.Zeilen.data());
        if (Gelesen.Beschaedigt != 0)
            State.SkipWithError("damaged lines in the generated record");
    }
    State.counters["lines"] = static_cast<double>(ZEILEN);
    State.counters["MB"] = static_cast<double>(Inhalt.size()) / 1e6;
}

void BM_Fehlerbox(benchmark::State& State) {
    const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Protokoll());
    const TDatumsformate Formate(TRegionaleEinstellungen::Deutsch());
    const std::int64_t Jetzt = LiesZeitpunkt("01.09.2026 08:00:00", Formate);
    std::size_t Groesse = 0;
    for (auto _ : State) {
        const auto Kasten = ErmittleFehlerbox(Gelesen.Zeilen, "Schüler 7", Jetzt, "Alle", Formate);
        Groesse = Kasten.size();
        benchmark::DoNotOptimize(Kasten.data());
    }
    State.counters["box"] = static_cast<double>(Groesse);
}

// What Fribo does when a pupil chooses the practice: read the class's record and derive the box
// of one name, copying only that name's lines.
void BM_LiesUndFehlerbox(benchmark::State& State) {
    const TDatumsformate Formate(TRegionaleEinstellungen::Deutsch());
    const std::int64_t Jetzt = LiesZeitpunkt("01.09.2026 08:00:00", Formate);
    for (auto _ : State)
        benchmark::DoNotOptimize(
            ErmittleFehlerbox(Protokoll(), "Schüler 7", Jetzt, "Punktrechnung", Formate));
}

// Reading without keeping the lines, as a view that only counts does.
void BM_ZaehleFehler(benchmark::State& State) {
    for (auto _ : State) {
        std::int64_t Falsch = 0;
        FuerJedeAufgabe(Protokoll(), [&](const TAufgabenAnsicht& Zeile) {
            Falsch += Zeile.Urteil != TUrteil::Richtig;
        });
        benchmark::DoNotOptimize(Falsch);
    }
}

// Every line opens a quote and holds an escaped one, so that an unbounded reader would follow
// each opening quote to the end of the content.
void BM_LiesFeindlich(benchmark::State& State) {
    static const std::string Inhalt = [] {
        std::string Text;
        for (int i = 0; i < ZEILEN; ++i)
            Text += "1;\"\"\"\r\n";
        return Text;
    }();
    for (auto _ : State) {
        const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Inhalt);
        if (Gelesen.Beschaedigt == 0)
            State.SkipWithError("the hostile lines read");
    }
}

BENCHMARK(BM_FormatiereWettbewerb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiesProtokoll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fehlerbox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiesUndFehlerbox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZaehleFehler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiesFeindlich)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fribo::bench

BENCHMARK_MAIN();
