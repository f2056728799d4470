#include "AllocCounter.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace arena {
namespace {

constexpr int kParticles = 1000;
constexpr int kWarmupFrames = 300;             // the pool fills and the first particles reach the ground
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kBudgetMicros = 500.0;        // per frame, 1 000 colliding particles
constexpr double kBudgetAllocs = 0.0;          // per frame, steady state

/// Hears the ground's particle reports and reads their hit points, as an impact effect would.
class HitListener : public Component {
public:
    void OnCreate() override { events.reserve(kParticles); }
    void OnParticleCollision(SceneObject &other) override {
        ++reports;
        if (auto *ps = other.GetComponent<ParticleSystem>()) hits += ps->GetCollisionEvents(gameObject(), events);
    }

    std::vector<ParticleCollisionEvent> events;
    long long reports = 0;
    long long hits = 0;
};

void StaticBox(Scene &scene, const char *name, const Vector3 &position, const Vector3 &size) {
    SceneObject &o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
}

/// A fountain over a floor and a few crates: the pool stays full, and most particles are falling onto,
/// bouncing off or resting on something each frame, so every frame casts a thousand rays that matter.
void ParticlesColliding(benchmark::State &state) {
    Scene scene;
    StaticBox(scene, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    StaticBox(scene, "CrateA", {2, 0.5f, 0}, {1, 1, 1});
    StaticBox(scene, "CrateB", {-2, 0.5f, 1}, {1, 1, 1});
    StaticBox(scene, "CrateC", {0, 0.5f, -2.5f}, {1, 1, 1});
    StaticBox(scene, "Pillar", {-1, 1.5f, -1}, {0.5f, 3, 0.5f});
    HitListener &listener = scene.Find("Ground")->AddComponent<HitListener>();

    SceneObject &fx = scene.CreateObject("Fountain");
    fx.SetActive(false);
    ParticleSystem &ps = fx.AddComponent<ParticleSystem>();
    ps.maxParticles = kParticles;
    ps.rateOverTime = 400.0f;  // more than the pool holds over a lifetime: it stays full
    ps.startLifetime = MinMax(3.0f, 4.0f);
    ps.startSpeed = MinMax(3.0f, 6.0f);
    ps.startSize = 0.1f;
    ps.gravityModifier = 1.0f;
    ps.simulationSpace = SimulationSpace::World;
    ps.shape.angle = 35.0f;
    ps.shape.radius = 0.2f;
    ps.collision.enabled = true;
    ps.collision.bounce = 0.5f;
    ps.collision.sendCollisionMessages = true;
    fx.transform().SetPositionAndRotation({0, 1.0f, 0}, Quaternion::Euler(-90, 0, 0));  // spraying up
    fx.SetActive(true);

    for (int i = 0; i < kWarmupFrames; ++i) scene.Tick(kFrameSeconds);
    const long long hitsBefore = listener.hits;

    AllocCounter allocs;
    for (auto _ : state) scene.Tick(kFrameSeconds);
    const double allocations = static_cast<double>(allocs.Allocations());

    const double frames = static_cast<double>(state.iterations());
    const double hitsPerFrame = static_cast<double>(listener.hits - hitsBefore) / frames;
    // A figure from an empty pool or a floor nothing hits would measure a loop without the work.
    if (ps.particleCount() < kParticles * 95 / 100 || hitsPerFrame < 1.0) {
        state.SkipWithError("the pool was not full or nothing hit the world");
        return;
    }
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["budget_allocs"] = kBudgetAllocs;
    state.counters["budget_us"] = kBudgetMicros;
    state.counters["live_particles"] = ps.particleCount();
    state.counters["hits_per_frame"] = hitsPerFrame;
}

BENCHMARK(ParticlesColliding)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
