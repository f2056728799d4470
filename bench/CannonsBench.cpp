// The jelly cannon on the real arena without rendering: stage 1 in play, the dummy's reactions held, two
// blocks fired at its chest and left to come to rest on it and about it (their hide timers held off), then
// each frame is one 0.02 s physics step, timed in turn with a step of bare Bullet's jelly scenario (the
// ragdoll and 2 × 96 loose boxes) in the same run. Counters: µs per frame of ours (median, mean, p99),
// bare Bullet's median, the ratio (budget 1.2), pieces out and awake bodies, allocations per frame.
#include "AllocCounter.h"
#include "BareBulletScenario.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "app/GameSession.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "impact/DisableTimer.h"
#include "interaction/StuffHandler.h"
#include "items/cannons/JellyCannon.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;  // one physics step a frame, as the bare scenario's steps

void JellyOnTheDummy(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    BenchArena arena("jelly");
    if (!arena.StartStage(state)) return;
    Scene &scene = arena.session->scene();
    Character *dummy = Character::instance;
    if (!dummy || !StuffHandler::instance) {
        state.SkipWithError("the arena has no dummy or item router");
        return;
    }
    if (Timer *reactions = dummy->reactionTimer.Get()) reactions->PauseTimer();
    dummy->SetHealth(1.0e7f);
    const Template cannon = SceneLoader::LibraryOf(scene, arena.session->assets()).Get("items/cannons/jelly_cannon");
    StuffHandler::instance->ChangeStuffObject(cannon);
    scene.Tick(kFrame);
    JellyCannon *live = scene.FindObjectOfType<JellyCannon>();
    SceneObject *chest = scene.Find("/Dummy/Rig/CharacterModel/Hips/Spine/Chest");
    if (!cannon || !live || !chest) {
        state.SkipWithError("no live jelly cannon or no chest");
        return;
    }
    const Vector3 aim = Camera::main(scene)->WorldToScreenPoint(chest->transform().position());
    Finger finger;
    finger.index = 1;
    finger.screenPosition = finger.lastScreenPosition = finger.startScreenPosition = {aim.x, aim.y};
    for (int shot = 0; shot < 2; ++shot) {
        live->OnTapCall(finger);
        for (int i = 0; i < 20; ++i) scene.Tick(kFrame);
    }
    int out = 0;
    for (const JellyCannon::JellySet &set : live->jellySets)
        for (const Ref<SceneObject> &piece : set)
            if (piece && piece->activeSelf()) {
                ++out;
                // Held out: the scene is the resting blocks, not the pool putting them away.
                if (DisableTimer *t = piece->GetComponent<DisableTimer>()) t->SetEnabled(false);
            }
    for (int i = 0; i < 180; ++i) scene.Tick(kFrame);  // three seconds to come to rest

    BareBulletScenario bare(BareBulletScenario::Kind::Jelly, BareBulletScenario::Joints::Mixed);
    for (int i = 0; i < 25; ++i) bare.Step();
    PhysicsWorld &world = PhysicsWorld::Of(scene);
    std::vector<double> ours, theirs;
    ours.reserve(600);
    theirs.reserve(600);
    std::uint64_t allocations = 0;
    long awake = 0;
    for (auto _ : state) {
        AllocCounter allocs;
        const auto t0 = clock::now();
        scene.Tick(kStep);
        const auto t1 = clock::now();
        allocations += allocs.Allocations();
        bare.Step();
        const auto t2 = clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double>(t1 - t0).count() * 1e6);
        theirs.push_back(std::chrono::duration<double>(t2 - t1).count() * 1e6);
        awake += world.awakeBodyCount();
    }
    const double frames = static_cast<double>(state.iterations());
    ReportFrameTimes(state, ours);
    state.counters["bare_us"] = MedianOf(theirs);
    state.counters["ratio"] = MedianOf(ours) / MedianOf(theirs);
    state.counters["goal_ratio"] = 1.2;
    state.counters["pieces_out"] = out;
    state.counters["awake"] = static_cast<double>(awake) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    if (out < 150) state.SkipWithError("fewer than 150 of the 192 pieces are out; not the scene to measure");
    InputSource::Reset();
}

BENCHMARK(JellyOnTheDummy)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
