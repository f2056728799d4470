#include "AllocCounter.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace arena {
namespace {

constexpr double kBudgetNanos = 1000.0;  // per send
constexpr double kBudgetAllocs = 0.0;    // per send
constexpr int kHandlersPerMessage = 2;   // of the five components below, for either message
// Longer than the small-string buffer: a copy on the way shows as an allocation.
constexpr std::string_view kName = "Training Dummy of the Northern Arena";

// Five components on one object: two hear "AddScore", two hear "Rename", one hears neither, and one
// has handlers of other names, so delivery pays for misses as well as hits.

class ScoreKeeper : public Component {
public:
    void AddScore(int points) { score += points; }
    static void Describe(TypeInfo<ScoreKeeper> &t) { t.Message("AddScore", &ScoreKeeper::AddScore); }

    long long score = 0;
};

class NamePlate : public Component {
public:
    void Rename(const std::string &name) { letters += static_cast<long long>(name.size()); }
    static void Describe(TypeInfo<NamePlate> &t) { t.Message("Rename", &NamePlate::Rename); }

    long long letters = 0;
};

class HealthBar : public Component {
public:
    void Heal(int amount) { health += amount; }
    void Kill() { health = 0; }
    static void Describe(TypeInfo<HealthBar> &t) {
        t.Field("health", &HealthBar::health).Message("Heal", &HealthBar::Heal).Message("Kill", &HealthBar::Kill);
    }

    int health = 100;
};

class Idler : public Component {
public:
    void Update() override { ++frames; }

    long long frames = 0;
};

class Announcer : public Component {
public:
    void AddScore(int points) { score += points; }
    void Rename(const std::string &name) { letters += static_cast<long long>(name.size()); }
    static void Describe(TypeInfo<Announcer> &t) {
        t.Message("Rename", &Announcer::Rename).Message("AddScore", &Announcer::AddScore);
    }

    long long score = 0;
    long long letters = 0;
};

/// One live object carrying the five components, as a scene built in code has it.
struct Receiver {
    Scene scene;
    SceneObject &object = scene.CreateObject("Receiver");
    ScoreKeeper &keeper = object.AddComponent<ScoreKeeper>();
    Idler &idler = object.AddComponent<Idler>();
    NamePlate &plate = object.AddComponent<NamePlate>();
    HealthBar &health = object.AddComponent<HealthBar>();
    Announcer &announcer = object.AddComponent<Announcer>();
};

void Report(benchmark::State &state, const AllocCounter &allocs) {
    state.counters["allocs_per_send"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    state.counters["budget_allocs"] = kBudgetAllocs;
    state.counters["budget_ns"] = kBudgetNanos;
}

void SendMessageInt(benchmark::State &state) {
    Receiver r;
    r.scene.Tick(1.0f / 60.0f);
    const int points = 3;
    AllocCounter allocs;
    for (auto _ : state) r.object.SendMessage("AddScore", points);
    Report(state, allocs);
    const long long expected = static_cast<long long>(state.iterations()) * points;
    if (r.keeper.score != expected || r.announcer.score != expected)
        state.SkipWithError("a handler of AddScore missed sends");
    state.counters["handlers"] = kHandlersPerMessage;
}

/// `text` as a std::string made before the loop, or as a literal, the way game code tends to write it:
/// the const char* overload builds a std::string for every send, which the two figures show side by side.
template <class Text>
void SendMessageText(benchmark::State &state, Text text) {
    Receiver r;
    r.scene.Tick(1.0f / 60.0f);
    AllocCounter allocs;
    for (auto _ : state) r.object.SendMessage("Rename", text);
    Report(state, allocs);
    const long long expected = static_cast<long long>(state.iterations()) * static_cast<long long>(kName.size());
    if (r.plate.letters != expected || r.announcer.letters != expected)
        state.SkipWithError("a handler of Rename missed sends");
    state.counters["handlers"] = kHandlersPerMessage;
}

BENCHMARK(SendMessageInt)->Name("SendMessage/int");
BENCHMARK_CAPTURE(SendMessageText, string, std::string(kName))->Name("SendMessage/string");
BENCHMARK_CAPTURE(SendMessageText, literal, kName.data())->Name("SendMessage/literal");

}  // namespace
}  // namespace arena
