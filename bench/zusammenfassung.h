#pragma once
// Collects the repetitions of every benchmark and prints the figures with their targets.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fribo::bench {

// The sizes of the ranking files measured, in results.
inline constexpr int RANGLISTEN_GROESSEN[] = {1'000, 10'000, 100'000, 1'000'000};

// Counter of the engine benchmarks: the median of the single calls of a repetition, in ns.
inline constexpr const char* MEDIAN_NS = "median_ns";

// Shows the medians on the console and keeps the real (or manual) time of each repetition
// in nanoseconds, by the name the benchmark was registered with.
class TSammler : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Laeufe) override;

    std::map<std::string, std::vector<double>> Zeiten;
    std::map<std::string, double> Mediane;                    // the library's own median aggregate
    std::map<std::string, std::vector<double>> Einzelmediane; // MEDIAN_NS per repetition
    std::map<std::string, double> EinzelmedianAggregat;       // its median over them
    std::map<std::string, std::string> Fehler;
};

// Prints every figure with its target and whether it is met; returns the number of targets
// missed (a figure that could not be measured counts as missed).
int DruckeZusammenfassung(const TSammler& Sammler, std::ostream& Aus);

} // namespace fribo::bench
