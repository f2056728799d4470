// The standing dummy as the game runs it (physics, puppet drive and mapping, animation; no rendering), one
// 0.02 s frame with one physics step per iteration, next to the bare-Bullet reference ragdoll
// (shared/bench/bare_bullet, mixed and all-6-DoF joints) stepped in the same run, step by step in turn.
// Counters: µs per frame (median) of ours and of bare Bullet, the ratios, allocations per frame, and what
// the dummy is doing (hips height, state), so a dummy that fell over stops with an error instead of a
// flattering figure. `skin` adds the CPU skinning of the dummy's mesh, for comparison.
#include "AllocCounter.h"
#include "FrameTimes.h"
#include "app/HeadlessRunner.h"

#include "platform/anim/AnimComponents.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/GraphicsComponents.h"
#include "BareBulletScenario.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/PuppetComponents.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr int kWarmupFrames = 100;  // 2 s: the dummy settles on its feet
constexpr int kTimedFrames = 1500;  // 30 s of game time
constexpr double kBudgetUs = 300.0;
constexpr double kGoalUs = 150.0;

double PuppetSeconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void PuppetStanding(benchmark::State &state, bool skin) {
    using clock = std::chrono::steady_clock;
    RegisterAllComponents();  // the dummy's template carries game pieces too
    Scene scene;
    LoadFaults faults;
    if (!SceneLoader(std::filesystem::path(ARENA_SOURCE_DIR) / "data").Load(scene, "puppet-demo", faults)) {
        state.SkipWithError(("puppet-demo does not load: " + (faults.empty() ? std::string() : faults.front().ToString())).c_str());
        return;
    }
    if (!skin)
        if (SceneObject *mesh = scene.FindWithTag("DummyMesh")) mesh->SetActive(false);
    Puppet *puppet = scene.FindObjectOfType<Puppet>();
    PuppetBehaviour *behaviour = scene.FindObjectOfType<PuppetBehaviour>();
    if (!puppet || !behaviour) {
        state.SkipWithError("puppet-demo has no puppet");
        return;
    }
    BareBulletScenario bare(BareBulletScenario::Kind::Ragdoll, BareBulletScenario::Joints::Mixed);
    BareBulletScenario bare6(BareBulletScenario::Kind::Ragdoll, BareBulletScenario::Joints::SixDof);
    constexpr float kFrame = PhysicsWorld::kStep;  // one physics step a frame: the frames that cost the most
    for (int i = 0; i < kWarmupFrames; ++i) {
        scene.Tick(kFrame);
        bare.Step();
        bare6.Step();
    }
    std::vector<double> oursUs, bareUs, bare6Us;
    for (auto *v : {&oursUs, &bareUs, &bare6Us}) v->reserve(kTimedFrames);
    FrameAllocations allocations;
    bool stood = true;
    for (auto _ : state) {
        AllocCounter allocs;
        AllocTrap trap;
        const auto t0 = clock::now();
        scene.Tick(kFrame);
        const auto t1 = clock::now();
        allocations.Add(allocs);
        bare.Step();
        const auto t2 = clock::now();
        bare6.Step();
        const auto t3 = clock::now();
        state.SetIterationTime(PuppetSeconds(t0, t1));
        oursUs.push_back(PuppetSeconds(t0, t1) * 1e6);
        bareUs.push_back(PuppetSeconds(t1, t2) * 1e6);
        bare6Us.push_back(PuppetSeconds(t2, t3) * 1e6);
        stood = stood && behaviour->state == PuppetBehaviour::State::Normal;
    }
    const double ours = MedianOf(oursUs), bareMixed = MedianOf(bareUs), bareSixDof = MedianOf(bare6Us);
    state.counters["ours_us"] = ours;
    state.counters["bare_us"] = bareMixed;
    state.counters["ratio"] = ours / bareMixed;
    state.counters["bare_6dof_us"] = bareSixDof;
    state.counters["ratio_6dof"] = ours / bareSixDof;
    state.counters["budget_us"] = kBudgetUs;
    state.counters["goal_us"] = kGoalUs;
    allocations.Report(state);
    state.counters["bodies"] = PhysicsWorld::Of(scene).bodyCount();
    state.counters["joints"] = PhysicsWorld::Of(scene).jointCount();
    state.counters["hips_y"] = puppet->CenterOfMass(0).y;
    state.counters["bare_head_y"] = bare.headHeight();
    if (!stood || puppet->CenterOfMass(0).y < 0.85f) state.SkipWithError("the dummy did not stand through the run");
    else if (allocations.game > 0) state.SkipWithError("a timed frame allocated on the game thread");
}

BENCHMARK_CAPTURE(PuppetStanding, frame, false)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PuppetStanding, frame_with_skin, true)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
