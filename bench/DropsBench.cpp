// Heavy drops in the real arena: three pianos dropped around the standing dummy and broken into their
// parts, and two rock sets (pebbles and boulders) dropped beside them, all left lying as a player leaves
// them; 0.02 s frames so each holds one physics step, next to bare Bullet stepping its rocks scenario in
// the same run, frame by frame. The drops' timed hiding is held so everything stays. Counters: µs per
// frame of ours (median) with the drops and, before them, standing alone; bare Bullet's; the ratio;
// allocations per frame; the loose piano parts and dropped rocks still in the arena at the end.
#include "AllocCounter.h"
#include "BareBulletScenario.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "impact/DisableTimer.h"
#include "interaction/MoveOnGround.h"
#include "items/drops/DropRocks.h"
#include "items/drops/Pianoforte.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/input/Finger.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr int kTimedFrames = 500;  // 10 s of everything lying (and settling) around the dummy
constexpr double kBudgetUs = 600.0;
constexpr int kMinLooseParts = 24;
constexpr float kFrame = PhysicsWorld::kStep;

void Ticks(Scene &scene, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
        scene.Tick(kFrame);
        // Drops hide after their time; for the measurement they stay.
        for (DisableTimer *timer : scene.FindObjectsOfType<DisableTimer>()) timer->currTime = timer->timer;
    }
}

/// Hangs the drop's next load over `at` (on the ground, m), lets it glide there, and lets it fall.
template <class Drop>
void DropAt(Scene &scene, Drop &drop, MoveOnGround &mover, const Vector3 &at) {
    drop.OnTouchDownCall(Finger{});
    mover.targetPos = at;
    Ticks(scene, 1.5f);
    drop.OnTouchUpCall(Finger{});
    Ticks(scene, 2.0f);  // the fall, the break, and the drop's wait
}

int LoosePianoParts(Scene &scene) {
    int n = 0;
    for (Pianoforte *p : scene.FindObjectsOfType<Pianoforte>())
        for (const Piano &piano : p->pianos)
            for (const Ref<RigidBody> &rb : piano.parts_rb)
                if (const RigidBody *part = rb.Get())
                    n += part->gameObject().activeInHierarchy() && !part->isKinematic;
    return n;
}

int LyingRocks(Scene &scene) {
    int n = 0;
    for (DropRocks *d : scene.FindObjectsOfType<DropRocks>())
        for (const auto &set : d->rocks)
            for (const Ref<Transform> &holder : set)
                if (const Transform *h = holder.Get())
                    for (const RigidBody *rb : h->gameObject().GetComponentsInChildren<RigidBody>())
                        n += !rb->isKinematic;
    return n;
}

void HeavyDrops(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    BenchArena arena("drops");
    if (!arena.session) return state.SkipWithError("the arena scene does not load");
    Scene &scene = arena.session->scene();
    scene.Tick(kFrame);
    GameManager *game = scene.FindObjectOfType<GameManager>();
    TemplateLibrary *library = scene.GetSystem<TemplateLibrary>();
    if (!game || !library) return state.SkipWithError("the arena lacks its game controller or template library");
    const Template piano = library->Get("items/drops/piano");
    const Template pebbles = library->Get("items/drops/pebbles");
    const Template boulders = library->Get("items/drops/boulders");
    if (!piano || !pebbles || !boulders) return state.SkipWithError("no piano, pebbles or boulders template");
    game->StartGame(0);
    // The drops would win the stage, and the win sweeps them away: the dummy takes them all.
    Character *dummy = scene.FindObjectOfType<Character>();
    if (dummy) dummy->SetHealth(1.0e6f);
    for (Timer *t : scene.FindObjectsOfType<Timer>()) t->PauseTimer();
    Ticks(scene, 1.2f);

    std::vector<double> alone;
    for (int i = 0; i < 100; ++i) {
        const auto t0 = clock::now();
        scene.Tick(kFrame);
        alone.push_back(std::chrono::duration<double>(clock::now() - t0).count() * 1e6);
    }

    // Two piano items (a pool of two pianos each): three pianos down, none put back together.
    const Vector3 pianoSpots[] = {{-1.2f, 0.0f, 0.4f}, {1.2f, 0.0f, 0.4f}, {0.0f, 0.0f, 1.6f}};
    int spot = 0;
    for (int copy = 0; copy < 2; ++copy) {
        SceneObject &item = scene.Instantiate(piano, Vector3::zero, Quaternion::identity);
        Pianoforte *drop = item.GetComponentInChildren<Pianoforte>();
        MoveOnGround *mover = drop ? drop->moveOnGround.Get() : nullptr;
        if (!mover) return state.SkipWithError("the piano item has no Pianoforte with its carrier");
        for (int i = 0; i < (copy == 0 ? 2 : 1); ++i) DropAt(scene, *drop, *mover, pianoSpots[spot++]);
    }
    const Template rockItems[] = {pebbles, boulders};
    const Vector3 rockSpots[] = {{-0.8f, 0.0f, -0.6f}, {0.8f, 0.0f, -0.6f}};
    for (int i = 0; i < 2; ++i) {
        SceneObject &item = scene.Instantiate(rockItems[i], Vector3::zero, Quaternion::identity);
        DropRocks *drop = item.GetComponentInChildren<DropRocks>();
        MoveOnGround *mover = drop ? drop->moveOnGround.Get() : nullptr;
        if (!mover) return state.SkipWithError("a rock item has no DropRocks with its mover");
        DropAt(scene, *drop, *mover, rockSpots[i]);
    }
    Ticks(scene, 15.0f);  // the dummy up again among the debris, everything at rest
    for (DisableTimer *timer : scene.FindObjectsOfType<DisableTimer>()) timer->SetEnabled(false);

    BareBulletScenario bare(BareBulletScenario::Kind::Rocks, BareBulletScenario::Joints::ConesAsSixDof);
    for (int i = 0; i < 100; ++i) bare.Step();  // the same: the rocks down and settling

    std::vector<double> ours, bareUs;
    ours.reserve(kTimedFrames);
    bareUs.reserve(kTimedFrames);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocCounter allocs;
        const auto t0 = clock::now();
        scene.Tick(kFrame);
        const auto t1 = clock::now();
        allocations += allocs.Allocations();
        bare.Step();
        const auto t2 = clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double>(t1 - t0).count() * 1e6);
        bareUs.push_back(std::chrono::duration<double>(t2 - t1).count() * 1e6);
    }
    const int parts = LoosePianoParts(scene);
    const int rocks = LyingRocks(scene);
    const double o = MedianOf(ours), b = MedianOf(bareUs);
    state.counters["ours_us"] = o;
    state.counters["standing_alone_us"] = MedianOf(alone);
    state.counters["bare_rocks_us"] = b;
    state.counters["ratio"] = o / b;
    state.counters["budget_us"] = kBudgetUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["piano_parts"] = parts;
    state.counters["rocks"] = rocks;
    state.counters["bodies"] = PhysicsWorld::Of(scene).bodyCount();
    state.counters["bare_bodies"] = bare.bodyCount();
    if (parts < kMinLooseParts)
        state.SkipWithError(("only " + std::to_string(parts) + " loose piano parts; three broken pianos leave " +
                             std::to_string(kMinLooseParts) + " or more").c_str());
    else if (rocks == 0)
        state.SkipWithError("no dropped rocks lie in the arena");
}

BENCHMARK(HeavyDrops)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
