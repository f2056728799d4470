#include "AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// Our own main rather than benchmark_main: a run whose allocation counter is not hooked up would
// print allocation figures of 0 that mean nothing, so such a run stops before measuring.
int main(int argc, char **argv) {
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
