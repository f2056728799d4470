// The machine gun held on the standing dummy, without rendering: the arena with its managers and full UI,
// stage 1 started from the menu, the dummy's reactions held (it stands and takes the fire) and its health
// raised so the stage does not end, the machine gun selected and a finger kept on the dummy's chest.
// A warm-up of a whole magazine and its refill comes first, so every pooled muzzle copy and delayed hit
// exists; then 10 s of held fire are timed frame by frame: µs per frame (median, mean, p99), allocations
// per frame and how many frames allocated at all (steady fire must not), the same times for the frames that
// paid coins alone (hit_median_us, hit_p99_us: a stored-settings change), shots and hits, and whether the
// dummy kept its feet. Arg 0 times the same 10 s with the gun selected and no finger down, for comparison.
#include "AllocCounter.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "app/GameSession.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "items/firearms/ShotRaycast.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/ui/UiTree.h"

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

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 420;  // 7 s: 40 rounds at 10 a second, then the 2.5 s refill
constexpr int kTimedFrames = 600;   // 10 s of held fire
constexpr double kBudgetUs = 500.0;

void MachineGunHeld(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    const bool firing = state.range(0) != 0;
    BenchArena arena("gun");
    {
        if (!arena.StartStage(state)) return;
        GameSession &session = *arena.session;
        Scene &scene = session.scene();
        GameManager *game = GameManager::instance;
        Character *dummy = Character::instance;
        StuffHandler *router = StuffHandler::instance;
        const Template gun = SceneLoader::LibraryOf(scene, session.assets()).Get("items/firearms/machine_gun");
        if (!game || !dummy || !router || !gun) {
            state.SkipWithError("the arena has no game controller, dummy, item router or machine gun");
            return;
        }
        if (Timer *reactions = dummy->reactionTimer.Get()) reactions->PauseTimer();
        dummy->SetHealth(1.0e6f);
        router->ChangeStuffObject(gun);
        scene.Tick(kFrame);
        ShotRaycast *live = scene.FindObjectOfType<ShotRaycast>();
        SceneObject *chest = scene.Find("/Dummy/Rig/CharacterModel/Hips/Spine/Chest");
        Camera *cam = Camera::main(scene);
        if (!live || !chest || !cam) {
            state.SkipWithError("no live gun, chest or camera");
            return;
        }
        const Vector3 aim = cam->WorldToScreenPoint(chest->transform().position());
        if (firing) InputSource::PointerDown(1, aim.x, aim.y);
        for (int i = 0; i < kWarmupFrames; ++i) scene.Tick(kFrame);

        std::vector<double> us, hitUs;  // hitUs: the frames that paid coins (and so changed the stored settings)
        us.reserve(kTimedFrames);
        hitUs.reserve(kTimedFrames);
        FrameAllocations allocations;
        int shots = 0;
        bool stood = true;
        const float healthBefore = dummy->health();
        for (auto _ : state) {
            const int mag = live->currMag;
            const int coins = game->Coins();
            AllocCounter allocs;
            AllocTrap trap;
            const auto t0 = clock::now();
            scene.Tick(kFrame);
            const auto t1 = clock::now();
            allocations.Add(allocs);
            shots += live->currMag < mag ? 1 : 0;
            const double s = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(s);
            us.push_back(s * 1e6);
            if (game->Coins() != coins) hitUs.push_back(s * 1e6);
            stood = stood && dummy->PuppetState() == PuppetBehaviour::State::Normal;
        }
        if (firing) InputSource::PointerUp(1, aim.x, aim.y);
        ReportFrameTimes(state, us);
        if (!hitUs.empty()) {
            std::sort(hitUs.begin(), hitUs.end());
            state.counters["hit_median_us"] = hitUs[hitUs.size() / 2];
            state.counters["hit_p99_us"] = hitUs[hitUs.size() * 99 / 100];
            state.counters["hit_frames"] = static_cast<double>(hitUs.size());
        }
        state.counters["budget_us"] = kBudgetUs;
        allocations.Report(state);
        state.counters["shots"] = shots;
        state.counters["hits"] = static_cast<double>(healthBefore - dummy->health()) /
                                 static_cast<double>(live->mStuffObject ? live->mStuffObject->damage : 1.0f);
        state.counters["objects"] = scene.objectCount();
        state.counters["stood"] = stood ? 1 : 0;
        if (firing && shots == 0) state.SkipWithError("the held gun never fired");
        if (game->state != GameState::play) state.SkipWithError("the stage ended during the run");
        // Shots, hits, coins and the health bar all reuse what the warm-up made.
        else if (allocations.game > 0) state.SkipWithError("a timed frame allocated on the game thread");
    }
    InputSource::Reset();
}

BENCHMARK(MachineGunHeld)->Arg(1)->Arg(0)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
