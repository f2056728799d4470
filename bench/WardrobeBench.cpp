// What clothing costs a standing stage frame: stage 1 with the dummy standing, run once bare and once
// wearing three pieces (a T-shirt, trousers and the cape, whose two loose bodies swing on hinges), in
// one run, in turns so the host's drift falls on both alike. Skinning runs only when a
// frame is drawn, so it is not in the frame; its cost for the three pieces is given apart.
// Counters: µs per frame bare and dressed (median, mean), the difference, the skinning of the three
// pieces, allocations per dressed frame.
#include "AllocCounter.h"
#include "BenchArena.h"
#include "FrameTimes.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "shop/ShopManager.h"
#include "shop/wardrobe/ProfileHandler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr int kWarmupFrames = 180;
constexpr int kRounds = 3;            // bare then dressed, three times over
constexpr int kFramesPerRound = 600;  // 10 s of game time each
constexpr double kBudgetExtraUs = 30.0;
constexpr float kFrame = 1.0f / 60.0f;

struct Stage {
    std::unique_ptr<BenchArena> arena;
    Scene *scene = nullptr;
    Character *dummy = nullptr;
    GameManager *game = nullptr;
    std::vector<SkinnedMeshRenderer *> pieces;
};

bool Begin(Stage &s, const char *name, bool dressed) {
    s.arena = std::make_unique<BenchArena>(name);
    if (!s.arena->session) return false;
    s.scene = &s.arena->session->scene();
    s.scene->Tick(kFrame);
    s.game = s.scene->FindObjectOfType<GameManager>();
    s.dummy = s.scene->FindObjectOfType<Character>();
    ProfileHandler *wardrobe = s.scene->FindObjectOfType<ProfileHandler>();
    ShopManager *shop = s.scene->FindObjectOfType<ShopManager>();
    if (!s.game || !s.dummy || !wardrobe || !shop) return false;
    s.game->StartGame(0);
    s.scene->Tick(kFrame);
    if (dressed)
        for (const char *piece : {"clothing/tshirt", "clothing/trousers", "clothing/cape"})
            for (const Item &entry : shop->Clothing.items)
                if (entry.obj.name == piece)
                    if (SceneObject *copy = wardrobe->PutOn(entry.obj.prototype()))
                        s.pieces.push_back(copy->GetComponent<SkinnedMeshRenderer>());
    for (int i = 0; i < kWarmupFrames; ++i) s.scene->Tick(kFrame);
    return !dressed || s.pieces.size() == 3;
}

void StageDressed(benchmark::State &state) {
    using clock = std::chrono::steady_clock;
    std::vector<double> bareUs, dressedUs, skinUs;
    std::uint64_t allocations = 0, bareAllocations = 0;
    bool stood = true, loaded = true;
    for (auto _ : state) {
        // One arena at a time (the game's singletons belong to one scene), bare and dressed in turn.
        for (int round = 0; round < kRounds && loaded; ++round)
            for (bool dress : {false, true}) {
                Stage s;
                if (!Begin(s, dress ? "dressed" : "bare", dress)) {
                    loaded = false;
                    break;
                }
                for (int f = 0; f < kFramesPerRound; ++f) {
                    AllocCounter allocs;
                    const auto t0 = clock::now();
                    s.scene->Tick(kFrame);
                    const auto t1 = clock::now();
                    (dress ? dressedUs : bareUs).push_back(std::chrono::duration<double>(t1 - t0).count() * 1e6);
                    (dress ? allocations : bareAllocations) += allocs.Allocations();
                    stood = stood && s.dummy->PuppetState() == PuppetBehaviour::State::Normal;
                    if (dress && f % 10 == 0) {
                        const auto k0 = clock::now();
                        for (SkinnedMeshRenderer *piece : s.pieces) piece->Skin();
                        skinUs.push_back(std::chrono::duration<double>(clock::now() - k0).count() * 1e6);
                    }
                }
            }
        state.SetIterationTime(1.0);
    }
    if (!loaded) {
        state.SkipWithError("the arena does not load, or a piece of clothing could not be put on");
        return;
    }
    const auto mean = [](const std::vector<double> &v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); };
    state.counters["bare_median_us"] = MedianOf(bareUs);
    state.counters["dressed_median_us"] = MedianOf(dressedUs);
    state.counters["bare_mean_us"] = mean(bareUs);
    state.counters["dressed_mean_us"] = mean(dressedUs);
    state.counters["extra_median_us"] = MedianOf(dressedUs) - MedianOf(bareUs);
    state.counters["extra_mean_us"] = mean(dressedUs) - mean(bareUs);
    state.counters["budget_extra_us"] = kBudgetExtraUs;
    state.counters["skin_3_pieces_us"] = MedianOf(skinUs);
    state.counters["allocs_per_dressed_frame"] = static_cast<double>(allocations) / static_cast<double>(dressedUs.size());
    state.counters["allocs_per_bare_frame"] = static_cast<double>(bareAllocations) / static_cast<double>(bareUs.size());
    if (!stood) state.SkipWithError("a dummy fell during the run");
}

BENCHMARK(StageDressed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arena
