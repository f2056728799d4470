// A stage as the player sees it, without rendering: the arena scene with its managers and full UI,
// stage 1 started, the dummy standing and running its reactions, at the headless 1/60 s frame.
// Counters: µs per frame (median and mean), allocations per frame and how many frames allocated at all
// (a reaction starting may; a standing frame must not), and whether the dummy kept its feet. Bare Bullet's
// ragdoll takes as many steps as there were frames, timed apart (bare_us), for the frame's ratio to bare
// physics: 25 in a row after every 25 frames, so that neither runs in a cache the other has just filled.
#include "AllocCounter.h"
#include "BareBulletScenario.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/puppet/PuppetBehaviour.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace arena {
namespace {

constexpr int kWarmupFrames = 180;   // 3 s: settled, the first reaction under way
constexpr int kTimedFrames = 1800;   // 30 s of game time, several reactions
constexpr double kBudgetUs = 300.0;
constexpr double kGoalUs = 150.0;
constexpr int kBareBlock = 25;

void StageStanding(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    BenchArena arena("stage");
    {
        if (!arena.session) {
            state.SkipWithError("the arena scene does not load");
            return;
        }
        Scene &scene = arena.session->scene();
        constexpr float kFrame = 1.0f / 60.0f;
        scene.Tick(kFrame);
        GameManager *game = scene.FindObjectOfType<GameManager>();
        Character *dummy = scene.FindObjectOfType<Character>();
        if (!game || !dummy) {
            state.SkipWithError("the arena has no game controller or dummy");
            return;
        }
        game->StartGame(0);
        BareBulletScenario bare(BareBulletScenario::Kind::Ragdoll, BareBulletScenario::Joints::Mixed);
        for (int i = 0; i < kWarmupFrames; ++i) {
            scene.Tick(kFrame);
            bare.Step();
        }
        std::vector<double> bareUs;
        bareUs.reserve(kTimedFrames);
        // Outside the frames' allocation counts: bare Bullet's steps are not the game's.
        const auto bareCatchUp = [&](size_t frames) {
            while (bareUs.size() < frames) {
                const auto b0 = clock::now();
                bare.Step();
                bareUs.push_back(std::chrono::duration<double>(clock::now() - b0).count() * 1e6);
            }
        };

        std::vector<double> us;
        us.reserve(kTimedFrames);
        FrameAllocations allocations;
        bool stood = true;
        for (auto _ : state) {
            if (us.size() >= bareUs.size() + kBareBlock) bareCatchUp(us.size());
            AllocCounter allocs;
            AllocTrap trap;
            const auto t0 = clock::now();
            scene.Tick(kFrame);
            const auto t1 = clock::now();
            allocations.Add(allocs);
            const double s = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(s);
            us.push_back(s * 1e6);
            stood = stood && dummy->PuppetState() == PuppetBehaviour::State::Normal;
        }
        ReportFrameTimes(state, us);
        bareCatchUp(us.size());
        state.counters["bare_us"] = MedianOf(bareUs);
        state.counters["ratio"] = MedianOf(us) / MedianOf(bareUs);
        state.counters["bare_head_y"] = bare.headHeight();
        state.counters["budget_us"] = kBudgetUs;
        state.counters["goal_us"] = kGoalUs;
        allocations.Report(state);
        state.counters["objects"] = scene.objectCount();
        if (!stood || game->state != GameState::play) state.SkipWithError("the dummy fell or the stage ended during the run");
    }
}

BENCHMARK(StageStanding)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
