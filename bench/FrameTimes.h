#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace arena {

/// The median of a run's per-frame figures (µs); 0 for none.
inline double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

/// Puts a run's frame times (µs, one per frame) on the benchmark as median_us, mean_us and p99_us.
inline void ReportFrameTimes(benchmark::State &state, const std::vector<double> &us) {
    if (us.empty()) return;
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["mean_us"] = std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(us.size());
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
}

}  // namespace arena
