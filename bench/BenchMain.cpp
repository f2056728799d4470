#include "AllocCounter.h"
#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

// Our own main rather than benchmark_main: a run whose allocation counter is not hooked up would
// print allocation figures of 0 that mean nothing, so such a run stops before measuring.
// `arena_bench --table=run.json [--reference=bare_bullet.txt]` runs nothing: it prints the summary of a
// run written with --benchmark_out=run.json --benchmark_out_format=json (see BenchTable.h).
int main(int argc, char **argv) {
    std::string table, reference;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--table=", 8) == 0) table = argv[i] + 8;
        if (std::strncmp(argv[i], "--reference=", 12) == 0) reference = argv[i] + 12;
    }
    if (!table.empty()) return arena::PrintBenchTable(table, reference, std::cout);
    if (!arena::AllocCounter::Counting()) {
        std::fprintf(stderr, "arena_bench: operator new is not the counting one; allocation figures would be wrong\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifdef NDEBUG
    benchmark::AddCustomContext("arena_build", "release (NDEBUG)");
#else
    benchmark::AddCustomContext("arena_build", "debug: figures are not comparable with the budgets");
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
