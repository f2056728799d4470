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


// What the puppet does, as figures to hold while its joints change: how it stands (hips height, how far the
// bodies sit from their bones), how far a hit throws the struck part, how soon a knock-down floors it, how
// long it takes from lying still to standing again and how closely it follows the get-up clip. One run of
// game time, no timing: the counters are the figures.
void PuppetFigures(benchmark::State &state) {
    RegisterAllComponents();
    for (auto _ : state) {
        Scene scene;
        LoadFaults faults;
        if (!SceneLoader(std::filesystem::path(ARENA_SOURCE_DIR) / "data").Load(scene, "puppet-demo", faults)) {
            state.SkipWithError("puppet-demo does not load");
            return;
        }
        Puppet *puppet = scene.FindObjectOfType<Puppet>();
        PuppetBehaviour *behaviour = scene.FindObjectOfType<PuppetBehaviour>();
        if (!puppet || !behaviour) {
            state.SkipWithError("puppet-demo has no puppet");
            return;
        }
        Puppet &p = *puppet;
        PuppetBehaviour &b = *behaviour;
        constexpr float kFrame = PhysicsWorld::kStep;
        auto meanDistance = [&] {
            float sum = 0.0f;
            for (int i = 0; i < p.muscleCount(); ++i) sum += p.TargetDistance(i);
            return sum / static_cast<float>(p.muscleCount());
        };
        for (int i = 0; i < 50; ++i) scene.Tick(kFrame);
        double hipsSum = 0.0, trackSum = 0.0;
        float hipsMin = 10.0f, trackMax = 0.0f;
        constexpr int kStand = 1500;
        for (int i = 0; i < kStand; ++i) {
            scene.Tick(kFrame);
            const float y = p.CenterOfMass(0).y;
            hipsSum += y;
            hipsMin = std::min(hipsMin, y);
            const float d = meanDistance();
            trackSum += d;
            for (int m = 0; m < p.muscleCount(); ++m) trackMax = std::max(trackMax, p.TargetDistance(m));
        }
        state.counters["stand_hips_mean_m"] = hipsSum / kStand;
        state.counters["stand_hips_min_m"] = hipsMin;
        state.counters["stand_track_mean_cm"] = trackSum / kStand * 100.0;
        state.counters["stand_track_max_cm"] = trackMax * 100.0f;
        // A pistol-like push that staggers it without flooring it.
        const int chest = p.FindMuscle("Spine");
        p.Hit(chest, 0.3f, Vector3(0, 0, 80.0f), p.CenterOfMass(chest) + Vector3(0, 0.02f, -0.08f));
        float sway = 0.0f;
        bool staggerFell = false;
        for (int i = 0; i < 150; ++i) {
            scene.Tick(kFrame);
            sway = std::max(sway, p.TargetDistance(chest));
            staggerFell = staggerFell || b.state != PuppetBehaviour::State::Normal;
        }
        state.counters["stagger_sway_cm"] = sway * 100.0f;
        state.counters["stagger_fell"] = staggerFell ? 1 : 0;
        // Knock-downs onto the back and onto the face: when it is floored, when it lies still, how long it
        // takes from there to stand, how closely it follows the get-up clip.
        auto knockDown = [&](const char *name, float push) {
            double fallS = -1.0, floorS = -1.0, restS = -1.0, upS = -1.0, getUpTrackSum = 0.0, stillSince = -1.0;
            int getUpFrames = 0;
            float fastest = 0.0f;
            p.Hit(chest, 1.0f, Vector3(0, 0, push), p.CenterOfMass(chest));
            const double hitAt = scene.time();
            for (int i = 0; i < 1000 && upS < 0.0; ++i) {
                scene.Tick(kFrame);
                const double t = scene.time() - hitAt;
                fastest = std::max(fastest, p.MaxSpeed());
                if (fallS < 0.0 && b.state == PuppetBehaviour::State::Unpinned) fallS = t;
                if (floorS < 0.0 && p.CenterOfMass(0).y < 0.5f) floorS = t;
                if (restS < 0.0 && fallS >= 0.0) {
                    if (p.Velocity().magnitude() < 0.2f) {
                        if (stillSince < 0.0) stillSince = t;
                        if (t - stillSince >= 0.2) restS = stillSince;
                    } else {
                        stillSince = -1.0;
                    }
                }
                if (b.state == PuppetBehaviour::State::GetUp) {
                    getUpTrackSum += meanDistance();
                    ++getUpFrames;
                }
                if (fallS >= 0.0 && b.state == PuppetBehaviour::State::Normal) upS = t;
            }
            const std::string n = name;
            state.counters[n + "_unpinned_s"] = fallS;
            state.counters[n + "_hips_below_half_m_s"] = floorS;
            state.counters[n + "_rest_s"] = restS;
            state.counters[n + "_rest_to_standing_s"] = upS >= 0.0 && restS >= 0.0 ? upS - restS : -1.0;
            state.counters[n + "_getup_track_mean_cm"] = getUpFrames ? getUpTrackSum / getUpFrames * 100.0 : -1.0;
            state.counters[n + "_max_speed"] = fastest;
            for (int i = 0; i < 100; ++i) scene.Tick(kFrame);
        };
        knockDown("back", 300.0f);
        knockDown("face", -400.0f);
        state.counters["after_hips_m"] = p.CenterOfMass(0).y;
    }
}

BENCHMARK(PuppetFigures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arena
