// The red spray can held on the real arena, without rendering: stage 1 started from the menu, the
// dummy's reactions held and its health raised, the can selected and a finger moved a little every frame
// (60 strokes a second) round a small circle, on the mat in front of the dummy (arg 0), on the dummy's
// chest (arg 1, the skinned surface: its posed triangles are searched every stroke), or not put down at all
// (arg 2, the same frames without paint, for comparison). 8 s are timed frame by frame, well inside one
// can: µs per frame (median, mean, p99), allocations per frame and the texels painted.
#include "AllocCounter.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "app/GameSession.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "interaction/StuffHandler.h"
#include "items/paint/SprayPaint.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/effects/Paintable.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UiTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTimedFrames = 480;  // 8 s: 480 of a can's 1000 frames
constexpr double kBudgetUs = 300.0;  // for what painting adds to a frame

void SprayPaintStrokes(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    const int where = static_cast<int>(state.range(0));
    BenchArena arena("spray");
    {
        if (!arena.StartStage(state)) return;
        GameSession &session = *arena.session;
        Scene &scene = session.scene();
        Character *dummy = Character::instance;
        StuffHandler *router = StuffHandler::instance;
        const Template can = SceneLoader::LibraryOf(scene, session.assets()).Get("items/paint/spray_red");
        if (!dummy || !router || !can) return state.SkipWithError("the arena has no dummy, item router or spray can");
        if (Timer *reactions = dummy->reactionTimer.Get()) reactions->PauseTimer();
        dummy->SetHealth(1.0e6f);
        router->ChangeStuffObject(can);
        for (int i = 0; i < 30; ++i) scene.Tick(kFrame);
        SprayPaint *live = scene.FindObjectOfType<SprayPaint>();
        SceneObject *chest = scene.Find("/Dummy/Rig/CharacterModel/Hips/Spine/Chest");
        Camera *cam = Camera::main(scene);
        if (!live || !chest || !cam) return state.SkipWithError("no live can, chest or camera");
        const Vector3 target = where == 1 ? chest->transform().position() : Vector3(0.6f, 0.0f, -1.2f);
        const Vector3 centre = cam->WorldToScreenPoint(target);
        auto at = [&](int frame) {
            const float a = static_cast<float>(frame) * 0.15f;
            return Vector2(centre.x + 30.0f * std::cos(a), centre.y + 30.0f * std::sin(a));
        };
        if (where != 2) InputSource::PointerDown(1, at(0).x, at(0).y);
        scene.Tick(kFrame);

        std::vector<double> us;
        us.reserve(kTimedFrames);
        std::uint64_t allocations = 0;
        int frame = 1;
        for (auto _ : state) {
            const Vector2 p = at(frame++);
            if (where != 2) InputSource::PointerMove(1, p.x, p.y);
            AllocCounter allocs;
            const auto t0 = clock::now();
            scene.Tick(kFrame);
            const auto t1 = clock::now();
            allocations += allocs.Allocations();
            const double s = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(s);
            us.push_back(s * 1e6);
        }
        if (where != 2) InputSource::PointerUp(1, at(frame).x, at(frame).y);
        int texels = 0;
        for (Paintable *p : scene.FindObjectsOfType<Paintable>()) {
            Color mean;
            Vector2 uv;
            texels += p->PaintedSinceStored(mean, uv);
        }
        ReportFrameTimes(state, us);
        state.counters["budget_us"] = kBudgetUs;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        state.counters["paint_left"] = live->sprayAmount;
        state.counters["texels_painted"] = texels;
        if (where != 2 && texels == 0) state.SkipWithError("the strokes left no paint");
    }
}

BENCHMARK(SprayPaintStrokes)->Arg(0)->Arg(1)->Arg(2)->Iterations(kTimedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
