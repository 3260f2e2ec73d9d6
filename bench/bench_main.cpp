// fribo_bench: the ranking file and the exercise engine, with a summary of every figure
// against its target at the end. Run with --benchmark_repetitions=N; the summary uses the
// median of the repetitions.

#include "zusammenfassung.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace fribo::bench {
void RegistriereRanglistenBenchmarks();
void RegistriereEngineBenchmarks();
} // namespace fribo::bench

int main(int argc, char** argv) {
    fribo::bench::RegistriereRanglistenBenchmarks();
    fribo::bench::RegistriereEngineBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    fribo::bench::TSammler Sammler;
    benchmark::RunSpecifiedBenchmarks(&Sammler);
    benchmark::Shutdown();
    const int Verfehlt = fribo::bench::DruckeZusammenfassung(Sammler, std::cout);
    return Verfehlt == 0 ? 0 : 1;
}
