#include "AllocCounter.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace arena {
namespace {

constexpr int kWarmupFrames = 10;            // Start runs in the first; containers reach their size
constexpr float kFrameSeconds = 1.0f / 60.0f;  // so most frames also run one fixed step
constexpr double kBudgetMicros = 50.0;       // per frame, 1 000 objects
constexpr double kBudgetAllocs = 0.0;        // per frame, steady state

/// The cheapest Update that still does something: the frame's cost is the engine's own walk.
class TickCounter : public Component {
public:
    void Update() override { ++ticks; }

    long long ticks = 0;
};

long long TotalTicks(const std::vector<TickCounter *> &counters) {
    long long total = 0;
    for (const TickCounter *c : counters) total += c->ticks;
    return total;
}

void SceneTick(benchmark::State &state) {
    const int objects = static_cast<int>(state.range(0));
    Scene scene;
    std::vector<TickCounter *> counters;
    counters.reserve(objects);
    for (int i = 0; i < objects; ++i)
        counters.push_back(&scene.CreateObject("Obj" + std::to_string(i)).AddComponent<TickCounter>());
    for (int i = 0; i < kWarmupFrames; ++i) scene.Tick(kFrameSeconds);
    const long long ticksBefore = TotalTicks(counters);

    AllocCounter allocs;
    for (auto _ : state) scene.Tick(kFrameSeconds);
    const double allocations = static_cast<double>(allocs.Allocations());

    // Every component must have run once a frame, or the figure is of a loop that skipped the work.
    const long long expected = static_cast<long long>(state.iterations()) * objects;
    if (TotalTicks(counters) - ticksBefore != expected) {
        state.SkipWithError("not every component updated once per frame");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["budget_allocs"] = kBudgetAllocs;
    state.counters["budget_us"] = kBudgetMicros;
    state.counters["objects"] = objects;
}

BENCHMARK(SceneTick)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
