// The teacher's changes on a large, correctly sorted ranking file: deleting one pupil's
// results and putting them back, renaming a pupil and taking it back. Each figure is the time
// of the one call (the file is written anew before it, untimed); an undo that does not give
// back the file's bytes stops the benchmark with an error.

#include "results/aufgabenprotokoll.h"
#include "results/ranglistenpflege.h"
#include "results/ranglistenzeile.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fribo::bench {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed at the end.
class TTempVerzeichnis {
public:
    // mkdtemp replaces the six X in the buffer with a unique suffix and creates the directory, so
    // Muster has to be a writable string ending in exactly these characters. Pfad is only set once
    // that has worked.
    TTempVerzeichnis() {
        std::string Muster = (fs::temp_directory_path() / "fribo_pflege_bench_XXXXXX").string();
        if (::mkdtemp(Muster.data()) == nullptr)
            throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
        Pfad = Muster;
    }
    // The overload with an error_code keeps remove_all from throwing out of the destructor; a
    // failed removal is ignored.
    ~TTempVerzeichnis() {
        std::error_code Fehler;
        fs::remove_all(Pfad, Fehler);
    }
    fs::path Pfad;
};

// The directory is created on the first call and lives until the program ends. All benchmarks run
// through Miss share this one path, which is why each of them writes the file anew before every
// measurement.
const std::string& Datei() {
    static TTempVerzeichnis Verzeichnis;
    static const std::string Pfad = (Verzeichnis.Pfad / "sieger.txt").string();
    return Pfad;
}

// Padding to four digits gives every pupil up to 9999 a name of the same length, so no name is the
// beginning of another.
std::string Schueler(int Nummer) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "Schüler %04d", Nummer);
    return Name;
}

// Zeilen results of Klasse pupils in turn, in ranking order: the points fall by one a line, so
// that an undo gives back the file's bytes (an equal result put back goes below the others).
std::string Rangliste(int Zeilen, int Klasse) {
    std::string Inhalt;
    Inhalt.reserve(static_cast<std::size_t>(Zeilen) * 48);
    for (int i = 0; i < Zeilen; ++i) {
        // Counts down from Zeilen - 1 to 0, which makes the points 10 + Gruppe fall strictly and
        // leaves no ties.
        const int Gruppe = Zeilen - 1 - i;
        char Zeile[96];
        // With 200,000 lines and 50 pupils, i = 17 gives Gruppe 199982 and the line "Schüler
        // 0017;8;26;199992;85,71;18.06.2026 17:17:00". Days stop at 28, so every date exists in
        // every month. A line ends in a bare carriage return.
        std::snprintf(Zeile, sizeof Zeile, "%s;%d;%d;%d;%s;%02d.%02d.2026 %02d:%02d:%02d\r",
                      Schueler(i % Klasse).c_str(), 1 + i % 10, 20 + Gruppe % 7, 10 + Gruppe,
                      Gruppe % 2 == 0 ? "85,71" : "62,5", 1 + i % 28, 1 + i % 12, i % 24, i % 60,
                      (i / 60) % 60);
        Inhalt += Zeile;
    }
    Inhalt += ENDEMARKE;
    return Inhalt;
}

// Binary mode keeps the bytes exactly as built, which the comparison after an undo relies on. The
// flush brings a write error to light here, before anything is timed.
void Schreibe(const std::string& Inhalt) {
    std::ofstream Aus(Datei(), std::ios::binary | std::ios::trunc);
    Aus << Inhalt;
    if (!Aus.flush())
        throw std::runtime_error("cannot write " + Datei());
}

// A file that cannot be opened reads as an empty string and so fails the comparison with the
// written content.
std::string Lies() {
    std::ifstream Ein(Datei(), std::ios::binary);
    return {std::istreambuf_iterator<char>(Ein), std::istreambuf_iterator<char>()};
}

// Runs Vorher untimed, then times Messen, then checks with Pruefe (untimed).
template <class V, class M, class P>
void Miss(benchmark::State& State, V Vorher, M Messen, P Pruefe) {
    for (auto _ : State) {
        // Whatever Vorher returns is handed to Messen; this is how an undo gets the result of the
        // change it takes back, made anew in each round.
        auto Stand = Vorher();
        const auto Anfang = std::chrono::steady_clock::now();
        Messen(Stand);
        // The benchmarks are registered with UseManualTime, so each round has to report its own
        // time; writing the file and checking it stay out of the figure.
        State.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Anfang).count());
        // An empty string means success. SkipWithError does not leave the loop by itself, hence
        // the break.
        if (const std::string Fehler = Pruefe(); !Fehler.empty()) {
            State.SkipWithError(Fehler.c_str());
            break;
        }
    }
    State.counters["lines"] = static_cast<double>(State.range(0));
}

// Arguments: lines of the file, pupils of the class (pupil 17 has lines/pupils of them).
void BM_LoescheSpieler(benchmark::State& State) {
    const std::string Inhalt =
        Rangliste(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)));
    std::size_t Entfernt = 0;
    // Nothing has to be passed on to the timed call, but Miss needs a value from Vorher, so the
    // comma expression returns a dummy 0.
    Miss(
        State, [&] { return (Schreibe(Inhalt), 0); },
        [&](int) { Entfernt = LoescheSpieler(Datei(), Schueler(17), ",").Entfernt.size(); },
        [&] { return Entfernt > 0 ? std::string() : "nothing deleted"; });
    State.counters["changed"] = static_cast<double>(Entfernt);
}

// The deletion runs in the untimed preparation; only putting the lines back is measured, using the
// removed lines and the Stand from the deletion's own result.
void BM_LoeschenZuruecknehmen(benchmark::State& State) {
    const std::string Inhalt =
        Rangliste(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)));
    std::size_t Zurueck = 0;
    Miss(
        State,
        [&] {
            Schreibe(Inhalt);
            return LoescheSpieler(Datei(), Schueler(17), ",");
        },
        [&](const TPflegeergebnis& Geloescht) {
            Zurueck = Geloescht.Entfernt.size();
            FuegeZeilenEin(Datei(), Geloescht.Entfernt, ",", Geloescht.Stand);
        },
        [&] { return Lies() == Inhalt ? std::string() : "the undo changed the file's bytes"; });
    State.counters["changed"] = static_cast<double>(Zurueck);
}

// The new name lacks the four-digit pattern of Schueler, so it never coincides with another pupil
// in the file.
void BM_BenenneUm(benchmark::State& State) {
    const std::string Inhalt =
        Rangliste(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)));
    std::size_t Umbenannt = 0;
    Miss(
        State, [&] { return (Schreibe(Inhalt), 0); },
        [&](int) {
            Umbenannt = BenenneUm(Datei(), Schueler(17), "Schülerin 17", ",").Entfernt.size();
        },
        [&] { return Umbenannt > 0 ? std::string() : "nothing renamed"; });
    State.counters["changed"] = static_cast<double>(Umbenannt);
}

// The renaming is untimed. The undo passes the lines in reverse roles: Neu is what stands in the
// file now, Entfernt is what has to return.
void BM_UmbenennenZuruecknehmen(benchmark::State& State) {
    const std::string Inhalt =
        Rangliste(static_cast<int>(State.range(0)), static_cast<int>(State.range(1)));
    std::size_t Zurueck = 0;
    Miss(
        State,
        [&] {
            Schreibe(Inhalt);
            return BenenneUm(Datei(), Schueler(17), "Schülerin 17", ",");
        },
        [&](const TPflegeergebnis& Umbenannt) {
            Zurueck = Umbenannt.Entfernt.size();
            ErsetzeZeilen(Datei(), Umbenannt.Neu, Umbenannt.Entfernt, ",", {}, Umbenannt.Stand);
        },
        [&] { return Lies() == Inhalt ? std::string() : "the undo changed the file's bytes"; });
    State.counters["changed"] = static_cast<double>(Zurueck);
}

// 10^6 results of 3,000 pupils (334 lines of pupil 17), and 200,000 of 50 (4,000 lines).
void Groessen(benchmark::internal::Benchmark* B) {
    // The first value arrives as State.range(0), the lines, and the second as State.range(1), the
    // pupils.
    B->Args({1'000'000, 3'000})->Args({200'000, 50});
    B->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
}

// A school year's task record beside a class file: 1,100 exercises of 25 pupils with 60 tasks
// each, one file per computer and day (25 computers, six exercises a day): 1,100 files, 66,000
// lines. Deleting pupil 7 changes the 44 files of their exercises; its undo puts them back.
struct TKlassenablage {
    // Has to stay declared before Rangliste, whose initialiser reads its path.
    TTempVerzeichnis Verzeichnis;
    std::string Rangliste = (Verzeichnis.Pfad / "sieger.txt").string();
    std::string Ranglisteninhalt;
    // Path and expected content of each task file: Schreibe writes them out, Pruefe compares
    // against them.
    std::vector<std::pair<fs::path, std::string>> Dateien;

    TKlassenablage() {
        constexpr int UEBUNGEN = 1100;
        constexpr int KLASSE = 25;
        fs::create_directory(Verzeichnis.Pfad / "aufgaben");
        for (int i = 0; i < UEBUNGEN; ++i) {
            char Zeit[32];
            // Six exercises share a day and 168 = 6 * 28 share a month. For i = 200 this gives
            // "06.02.2026 10:20:00".
            std::snprintf(Zeit, sizeof Zeit, "%02d.%02d.2026 %02d:%02d:00", 1 + i / 6 % 28,
                          1 + i / 168 % 12, 8 + i % 6, i % 60);
            TUebungsangaben Uebung{Schueler(i % KLASSE), Zeit, 1 + i % 10, 10, false};
            std::vector<TAufgabenEintrag> Aufgaben;
            // k runs through pairs of factors from 2 to 9 without repeating one, since 60 is below
            // 8 * 8. For k = 13 the task is 7 * 3 = 21 with a last value of 913.
            for (int k = 0; k < 60; ++k)
                Aufgaben.push_back({"*", std::to_string(2 + k % 8), std::to_string(2 + k / 8 % 8),
                                    std::to_string((2 + k % 8) * (2 + k / 8 % 8)), TUrteil::Richtig,
                                    900 + k});
            char Name[48];
            // Exercises with the same i / 6 are fewer than 25 apart, so they differ in i % KLASSE
            // and no file name occurs twice. i = 32 gives "PC07-2026-005.csv", an exercise of
            // pupil 7.
            std::snprintf(Name, sizeof Name, "PC%02d-2026-%03d.csv", i % KLASSE, i / 6);
            Dateien.emplace_back(Verzeichnis.Pfad / "aufgaben" / Name,
                                 std::string(AUFGABEN_KOPFZEILE) +
                                     FormatiereAufgaben(Uebung, Aufgaben));
        }
        // Qualified because the member Rangliste hides the function of that name.
        Ranglisteninhalt = fribo::bench::Rangliste(UEBUNGEN, KLASSE);
    }
    void Schreibe() const {
        std::ofstream(Rangliste, std::ios::binary | std::ios::trunc) << Ranglisteninhalt;
        for (const auto& [Pfad, Inhalt] : Dateien)
            std::ofstream(Pfad, std::ios::binary | std::ios::trunc) << Inhalt;
    }
    // Compares the task files only, byte for byte, and names the first one that differs; an empty
    // result means all match.
    std::string Pruefe() const {
        for (const auto& [Pfad, Inhalt] : Dateien) {
            std::ifstream Ein(Pfad, std::ios::binary);
            if (std::string(std::istreambuf_iterator<char>(Ein), {}) != Inhalt)
                return "the undo did not give back " + Pfad.string();
        }
        return {};
    }
};

void BM_LoescheSpielerMitAufgaben(benchmark::State& State) {
    // Static, so the record is built once and reused if the function is called again; the files
    // themselves are rewritten in every round.
    static const TKlassenablage Ablage;
    std::size_t Zeilen = 0;
    for (auto _ : State) {
        Ablage.Schreibe();
        const auto Anfang = std::chrono::steady_clock::now();
        const TPflegeergebnis Ergebnis = LoescheSpieler(Ablage.Rangliste, Schueler(7), ",");
        State.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Anfang).count());
        Zeilen = Ergebnis.Aufgabenzeilen;
        // Pupil 7 has 1100 / 25 = 44 exercises of 60 tasks, so exactly 2640 lines must go, without
        // any reported error.
        if (Zeilen != 44 * 60 || !Ergebnis.Aufgabenfehler.empty()) {
            State.SkipWithError("not every task line of the pupil was deleted");
            break;
        }
    }
    State.counters["task_lines"] = static_cast<double>(Zeilen);
}

// Works in a directory of its own, separate from that of the deletion benchmark. The figure covers
// both halves of the undo: the ranking lines and then the task files.
void BM_AufgabenZuruecknehmen(benchmark::State& State) {
    static const TKlassenablage Ablage;
    for (auto _ : State) {
        Ablage.Schreibe();
        const TPflegeergebnis Ergebnis = LoescheSpieler(Ablage.Rangliste, Schueler(7), ",");
        const auto Anfang = std::chrono::steady_clock::now();
        FuegeZeilenEin(Ablage.Rangliste, Ergebnis.Entfernt, ",", Ergebnis.Stand);
        const std::vector<std::string> Meldungen = NimmAufgabenZurueck(Ergebnis.Aufgaben);
        State.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Anfang).count());
        // A message from the undo takes precedence; the files are compared only if there is none.
        if (const std::string Fehler = Meldungen.empty() ? Ablage.Pruefe() : Meldungen.front();
            !Fehler.empty()) {
            State.SkipWithError(Fehler.c_str());
            break;
        }
    }
}

// Takes no arguments, as the size is fixed in TKlassenablage. Three iterations are set by hand
// because each one first rewrites all files untimed.
BENCHMARK(BM_LoescheSpielerMitAufgaben)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AufgabenZuruecknehmen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LoescheSpieler)->Apply(Groessen);
BENCHMARK(BM_LoeschenZuruecknehmen)->Apply(Groessen);
BENCHMARK(BM_BenenneUm)->Apply(Groessen);
BENCHMARK(BM_UmbenennenZuruecknehmen)->Apply(Groessen);

} // namespace
} // namespace fribo::bench

// Supplies main, so this is a program of its own with the library's usual output, apart from the
// summary in bench_main.cpp.
BENCHMARK_MAIN();
