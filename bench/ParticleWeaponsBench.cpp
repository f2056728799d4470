// The flamethrower and the water hose held together at the standing dummy, without rendering: the arena
// in stage 1 with the dummy's reactions held and its health raised, a live copy of each weapon with a
// finger kept on the chest (the supply topped up between frames, so the streams never pause). After a
// warm-up in which both streams fill and the flames' pool of stuck copies is all in use, 10 s are timed
// frame by frame: µs per frame, allocations per frame and how many frames allocated (of every thread, and of
// the game thread alone: the settings writer stores the coins paid beside the frame), the live particles of
// both streams and how many of them struck something, and whether the dummy kept its feet (the hose's
// push is switched off, so the streams stay on a standing dummy).
#include "AllocCounter.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "app/GameSession.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "items/particles/ParticlesUnpin.h"
#include "items/particles/ShotParticles.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/UiTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 300;
constexpr int kTimedFrames = 600;
constexpr double kBudgetUs = 500.0;

void FlamethrowerAndHoseHeld(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    BenchArena arena("particles");
    if (!arena.StartStage(state)) return;
    GameSession &session = *arena.session;
    Scene &scene = session.scene();
    Character *dummy = Character::instance;
    auto &library = SceneLoader::LibraryOf(scene, session.assets());
    const Template hoseT = library.Get("items/particles/water_hose");
    const Template flameT = library.Get("items/particles/flamethrower");
    SceneObject *chest = scene.Find("/Dummy/Rig/CharacterModel/Hips/Spine/Chest");
    Camera *cam = Camera::main(scene);
    if (!dummy || !hoseT || !flameT || !chest || !cam) {
        state.SkipWithError("the arena has no dummy, camera or particle weapons");
        return;
    }
    if (Timer *reactions = dummy->reactionTimer.Get()) reactions->PauseTimer();
    dummy->SetHealth(1.0e6f);
    std::vector<ShotParticles *> held;
    for (const Template *t : {&hoseT, &flameT})
        if (ShotParticles *w = scene.Instantiate(*t).GetComponent<ShotParticles>()) {
            held.push_back(w);
            // The budget is for the streams at the dummy: a hose that knocks it over and washes it
            // out of the arena times the fall and the recovery instead, with its stream on the floor.
            if (ParticleSystem *stream = w->particles.Get())
                if (ParticlesUnpin *unpin = stream->GetComponent<ParticlesUnpin>()) unpin->SetEnabled(false);
        }
    if (held.size() != 2) {
        state.SkipWithError("a weapon without its ShotParticles");
        return;
    }
    const Vector3 aim = cam->WorldToScreenPoint(chest->transform().position());
    Finger finger;
    finger.screenPosition = finger.lastScreenPosition = {aim.x, aim.y};
    auto hold = [&] {
        for (ShotParticles *w : held) {
            w->amount = 1.0f;
            w->OnTouchCall(finger);
        }
    };
    for (ShotParticles *w : held) w->OnTouchDownCall(finger);
    for (int i = 0; i < kWarmupFrames; ++i) {
        hold();
        scene.Tick(kFrame);
    }

    std::vector<double> us;
    us.reserve(kTimedFrames);
    std::uint64_t allocations = 0;
    int allocatingFrames = 0;
    std::uint64_t gameAllocations = 0;  // by the game thread alone
    int gameAllocatingFrames = 0;
    double live = 0.0;
    int minLive = 1 << 30;
    bool stood = true;
    for (auto _ : state) {
        for (ShotParticles *w : held) w->amount = 1.0f;
        AllocCounter allocs;
        const auto t0 = clock::now();
        for (ShotParticles *w : held) w->OnTouchCall(finger);
        scene.Tick(kFrame);
        const auto t1 = clock::now();
        const std::uint64_t a = allocs.Allocations();
        const std::uint64_t own = allocs.ThreadAllocations();
        gameAllocations += own;
        gameAllocatingFrames += own > 0 ? 1 : 0;
        allocations += a;
        allocatingFrames += a > 0 ? 1 : 0;
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        int count = 0;
        for (ShotParticles *w : held) count += w->particles ? w->particles->particleCount() : 0;
        live += count;
        minLive = std::min(minLive, count);
        stood = stood && dummy->PuppetState() == PuppetBehaviour::State::Normal;
    }
    const double frames = static_cast<double>(state.iterations());
    ReportFrameTimes(state, us);
    state.counters["budget_us"] = kBudgetUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocating_frames"] = allocatingFrames;
    state.counters["game_allocs_per_frame"] = static_cast<double>(gameAllocations) / frames;
    state.counters["game_allocating_frames"] = gameAllocatingFrames;
    state.counters["live_particles"] = live / frames;
    state.counters["min_live_particles"] = minLive;
    state.counters["objects"] = scene.objectCount();
    state.counters["stood"] = stood ? 1 : 0;
    InputSource::Reset();
}

BENCHMARK(FlamethrowerAndHoseHeld)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
