// Twenty thrown blocks in the real arena: thrown one a frame from the camera at the standing dummy (as the
// item router's thrower throws them), then flying, bouncing and resting around it; 0.02 s frames so each
// holds one physics step, next to bare Bullet stepping the ragdoll with 20 blocks thrown the same way, in
// turn, frame by frame. The blocks' timed removal is held so all twenty stay. Counters: µs per frame of
// ours (median) with the blocks and, before them, standing alone; bare Bullet's; the ratio; allocations
// per frame; how many blocks are still in the arena at the end.
#include "AllocCounter.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "impact/CollisionEffect.h"
#include "interaction/StuffObject.h"
#include "items/thrown/ThrowRigidbody.h"
#include "platform/core/Scene.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/effects/EffectPool.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/graphics/Camera.h"
#include "BareBulletScenario.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace arena {
namespace {

constexpr int kBlocks = 20;
constexpr int kTimedFrames = 500;  // 10 s: flight, bounces, rest
constexpr double kBudgetUs = 600.0;
constexpr double kGoalRatio = 1.2;

void ThrownBlocks(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    BenchArena arena("items");
    {
        if (!arena.session) return state.SkipWithError("the arena scene does not load");
        Scene &scene = arena.session->scene();
        constexpr float kFrame = PhysicsWorld::kStep;
        scene.Tick(kFrame);
        GameManager *game = scene.FindObjectOfType<GameManager>();
        ThrowRigidbody *thrower = scene.FindObjectOfType<ThrowRigidbody>();
        Camera *camera = Camera::main(scene);
        if (!game || !thrower || !camera) return state.SkipWithError("the arena lacks its game controller, thrower or camera");
        TemplateLibrary *library = scene.GetSystem<TemplateLibrary>();
        if (!library) return state.SkipWithError("the arena has no template library");
        const Template block = library->Get("items/block");
        const StuffObject *settings = block.prototype() ? block.prototype()->GetComponent<StuffObject>() : nullptr;
        if (!settings) return state.SkipWithError("no items/block template");
        game->StartGame(0);
        // Twenty blocks would win the stage, and the win sweeps them away: the dummy takes them all.
        if (Character *dummy = scene.FindObjectOfType<Character>()) dummy->SetHealth(1.0e6f);
        // The dummy stands still for the measurement: no reactions, no rage.
        for (Timer *t : scene.FindObjectsOfType<Timer>()) t->PauseTimer();
        for (int i = 0; i < 60; ++i) scene.Tick(kFrame);

        std::vector<double> alone;
        for (int i = 0; i < 100; ++i) {
            const auto t0 = clock::now();
            scene.Tick(kFrame);
            alone.push_back(std::chrono::duration<double>(clock::now() - t0).count() * 1e6);
        }

        // The blocks' hit effects come from the scene's shared pool, which makes a copy at each hit until
        // it holds as many as show at once: filled first, so the timed bounces show copies it has.
        for (const CollisionEffect *hit : block.prototype()->GetComponentsInChildren<CollisionEffect>(true))
            for (const Template &effect : hit->hitParticles) EffectPool::Of(scene).Warm(scene, effect, EffectPool::kSharedCapacity);

        BareBulletScenario bare(BareBulletScenario::Kind::Items, BareBulletScenario::Joints::ConesAsSixDof);
        const Vector3 chest = camera->WorldToScreenPoint(Vector3(0.0f, 1.2f, 0.0f));
        for (int i = 0; i < kBlocks; ++i) {
            const Vector3 at(chest.x + static_cast<float>((i * 37) % 200 - 100), chest.y + static_cast<float>((i * 53) % 160 - 80), 0.0f);
            thrower->ThrowForward(block, at, settings->force, static_cast<int>(settings->rotationMode), settings->camOffset,
                                  AudioClipHandle());
            for (SelfDestruct *timer : scene.FindObjectsOfType<SelfDestruct>()) timer->SetEnabled(false);
            scene.Tick(kFrame);
            bare.Step();
        }

        std::vector<double> ours, bareUs;
        ours.reserve(kTimedFrames);
        bareUs.reserve(kTimedFrames);
        FrameAllocations allocations;
        for (auto _ : state) {
            AllocCounter allocs;
            const auto t0 = clock::now();
            {
                AllocTrap trap;
                scene.Tick(kFrame);
            }
            const auto t1 = clock::now();
            allocations.Add(allocs);
            bare.Step();
            const auto t2 = clock::now();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            ours.push_back(std::chrono::duration<double>(t1 - t0).count() * 1e6);
            bareUs.push_back(std::chrono::duration<double>(t2 - t1).count() * 1e6);
        }
        int left = 0;
        for (const StuffObject *s : scene.FindObjectsOfType<StuffObject>()) left += s->gameObject().name.find("(Clone)") != std::string::npos;
        const double o = MedianOf(ours), b = MedianOf(bareUs);
        state.counters["ours_us"] = o;
        state.counters["standing_alone_us"] = MedianOf(alone);
        state.counters["bare_us"] = b;
        state.counters["ratio"] = o / b;
        state.counters["goal_ratio"] = kGoalRatio;
        state.counters["budget_us"] = kBudgetUs;
        allocations.Report(state);
        state.counters["blocks_left"] = left;
        state.counters["bodies"] = PhysicsWorld::Of(scene).bodyCount();
        state.counters["bare_bodies"] = bare.bodyCount();
        if (left < kBlocks)
            state.SkipWithError(("thrown blocks went missing during the run: " + std::to_string(left) + " of " +
                                 std::to_string(kBlocks) + " left").c_str());
        // Blocks bouncing off the dummy and paying coins: nothing of that may come from the heap.
        else if (allocations.game > 0) state.SkipWithError("a timed frame allocated on the game thread");
    }
}

BENCHMARK(ThrownBlocks)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
