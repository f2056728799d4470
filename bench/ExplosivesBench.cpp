// Explosives without rendering, on the real arena with stage 1 in play and the dummy's reactions held.
// BlastsAmongResting: 30 item copies (blocks, bricks, crates of TNT placed and left standing, thrown and
// come to rest) lie about the dummy, then ten big blasts go off within one second around it; every frame
// of that second and the next is timed: max_us must stay under 2 ms. LauncherHeld: a launcher selected
// and a finger kept on the dummy's chest, warmed up over two full rounds of its pool, then 10 s timed
// frame by frame: µs per frame (median, mean, p99), allocations per frame (every thread), those of the
// game thread in the frames that fired and in the others, frames that allocated on it, and Bullet's own
// allocations apart. A frame that fires and allocates on the game thread fails the run.
#include "AllocCounter.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "app/GameSession.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "items/firearms/ShooterRigidbody.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/ui/UiTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Stage 1 in play, the dummy standing still with health to spare; false (and the run skipped) otherwise.
bool StartStage(benchmark::State &state, BenchArena &arena) {
    if (!arena.StartStage(state)) return false;
    Character *dummy = Character::instance;
    if (!dummy || !GameManager::instance || !StuffHandler::instance) {
        state.SkipWithError("the arena has no dummy, game controller or item router");
        return false;
    }
    if (Timer *reactions = dummy->reactionTimer.Get()) reactions->PauseTimer();
    dummy->SetHealth(1.0e7f);
    return true;
}

void BlastsAmongResting(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    BenchArena arena("blasts");
    if (!StartStage(state, arena)) return;
    Scene &scene = arena.session->scene();
    TemplateLibrary &library = SceneLoader::LibraryOf(scene, arena.session->assets());
    const Template blast = library.Get("fx/blasts/blast_big");
    const char *resting[] = {"items/block", "items/brick", "items/ball"};
    if (!blast) {
        state.SkipWithError("no blast template");
        return;
    }
    Random::InitState(5);
    // Thirty copies on the floor round the dummy, 0.8 to 2.2 m out, left to settle.
    for (int i = 0; i < 30; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        const float r = 0.8f + static_cast<float>(i % 8) * 0.2f;
        SceneObject &copy = scene.Instantiate(library.Get(resting[i % 3]), Vector3(std::cos(a) * r, 0.3f, 0.8f + std::sin(a) * r * 0.8f),
                                              Quaternion::identity);
        // Held off the timed removal, so all thirty are still there when the blasts come.
        if (auto *timed = copy.GetComponent<SelfDestruct>()) timed->SetEnabled(false);
    }
    for (int i = 0; i < 120; ++i) scene.Tick(kFrame);

    std::vector<double> us;
    us.reserve(120);
    int frame = 0;
    for (auto _ : state) {
        // A blast every sixth frame of the first second: ten of them, a metre round the dummy.
        if (frame < 60 && frame % 6 == 0) {
            const float a = static_cast<float>(frame) * 0.9f;
            scene.Instantiate(blast, Vector3(std::cos(a) * 0.9f, 0.3f, 0.8f + std::sin(a) * 0.9f), Quaternion::identity);
        }
        const auto t0 = clock::now();
        scene.Tick(kFrame);
        const double s = std::chrono::duration<double>(clock::now() - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        ++frame;
    }
    ReportFrameTimes(state, us);
    state.counters["max_us"] = *std::max_element(us.begin(), us.end());
    state.counters["budget_us"] = 2000.0;
    state.counters["objects"] = scene.objectCount();
}

void LauncherHeld(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    static const char *kLaunchers[] = {"items/launchers/rocket_launcher", "items/launchers/ball_launcher", "items/launchers/nail_gun"};
    BenchArena arena("launcher");
    if (!StartStage(state, arena)) return;
    Scene &scene = arena.session->scene();
    const Template launcher = SceneLoader::LibraryOf(scene, arena.session->assets()).Get(kLaunchers[state.range(0)]);
    if (!launcher) {
        state.SkipWithError("no launcher template");
        return;
    }
    StuffHandler::instance->ChangeStuffObject(launcher);
    scene.Tick(kFrame);
    ShooterRigidbody *live = scene.FindObjectOfType<ShooterRigidbody>();
    SceneObject *chest = scene.Find("/Dummy/Rig/CharacterModel/Hips/Spine/Chest");
    Camera *cam = Camera::main(scene);
    if (!live || !chest || !cam) {
        state.SkipWithError("no live launcher, chest or camera");
        return;
    }
    // 0: at the chest; 1: high over the dummy, where the rounds meet nothing in the arena (the launcher's own cost).
    const Vector3 target = chest->transform().position() + (state.range(1) ? Vector3(0.0f, 6.0f, 0.0f) : Vector3::zero);
    const Vector3 aim = cam->WorldToScreenPoint(target);
    InputSource::PointerDown(1, aim.x, aim.y);
    // Two full rounds of the pool, so every round has flown (and every blast it makes has been made once).
    const int warmup = static_cast<int>(2.0f * static_cast<float>(live->prefabPool.size()) * live->fireRate / kFrame) + 120;
    for (int i = 0; i < warmup; ++i) scene.Tick(kFrame);

    std::vector<double> us;
    us.reserve(600);
    std::uint64_t allocations = 0, bulletAllocations = 0, ownThreadAllocations = 0;
    int allocatingFrames = 0, shots = 0;
    std::uint64_t shotFrameAllocs = 0, otherFrameAllocs = 0;  // in the frames that fired, and in the rest
    for (auto _ : state) {
        const int index = live->poolIndex;
        AllocCounter allocs;
        AllocTrap trap;
        const auto t0 = clock::now();
        scene.Tick(kFrame);
        const auto t1 = clock::now();
        allocations += allocs.Allocations();
        bulletAllocations += allocs.BulletAllocations();
        // The frame's own: the stored settings' writer thread serializes at the same time.
        const std::uint64_t a = allocs.ThreadAllocations();
        ownThreadAllocations += a;
        allocatingFrames += a > 0 ? 1 : 0;
        const bool shot = live->poolIndex != index;
        shots += shot ? 1 : 0;
        (shot ? shotFrameAllocs : otherFrameAllocs) += a;
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
    }
    InputSource::PointerUp(1, aim.x, aim.y);
    ReportFrameTimes(state, us);
    state.counters["budget_us"] = 500.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocating_frames"] = allocatingFrames;
    state.counters["game_thread_allocs"] = static_cast<double>(ownThreadAllocations);
    state.counters["bullet_allocs_per_frame"] =
        static_cast<double>(bulletAllocations) / static_cast<double>(state.iterations());
    state.counters["shots"] = shots;
    state.counters["allocs_shot_frames"] = static_cast<double>(shotFrameAllocs);
    state.counters["allocs_other_frames"] = static_cast<double>(otherFrameAllocs);
    state.counters["objects"] = scene.objectCount();
    if (shots == 0) state.SkipWithError("the held launcher never fired");
    // Firing takes a pooled round and switches it on: nothing of that may come from the heap.
    else if (shotFrameAllocs > 0) state.SkipWithError("a frame that fired allocated on the game thread");
    InputSource::Reset();
}

BENCHMARK(BlastsAmongResting)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
// First 0: rockets (each makes a blast), 1: balls, 2: nails; second: at the chest or over the dummy.
BENCHMARK(LauncherHeld)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
