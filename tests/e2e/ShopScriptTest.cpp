// The shop played through the headless game: a stage 1 win pays for the first new item, which is
// bought, picked and used, and still owned in the next process; rewarded videos unlock an entry; a
// video closed early gives nothing. Also the catalogue's prices against what the ten stages pay.
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::E2eScript;
using test::Figure;
using test::ReadJson;
using test::RunGame;

bool Owns(const nlohmann::json &dump, const std::string &name) {
    const auto &owned = dump["owned"];
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

TEST(ShopScript, StageOneBuysTheBallWhichHitsAndStaysOwned) {
    const TempDir scratch("shop");
    const fs::path tmp = scratch.path();
    const auto run = RunGame({"--headless", "--script", E2eScript("buy_after_stage1.json").string(), "--data-dir",
                              (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_TRUE(Owns(end, "球"));
    EXPECT_EQ(end["selectedItem"], "items/ball");
    EXPECT_LT(end["dummyHealth"].get<double>(), Figure(test::StageData(1), "dummy_health")) << "the ball hit stage 2's dummy";

    const auto second = RunGame({"--headless", "--frames", "2", "--data-dir", (tmp / "data").string(), "--dump-state",
                                 (tmp / "again.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json again = ReadJson(tmp / "again.json");
    EXPECT_TRUE(Owns(again, "球"));
    EXPECT_EQ(again["coins"], end["coins"]);
}

TEST(ShopScript, ThreeWatchedVideosUnlockTheMachineGun) {
    const TempDir scratch("videos");
    const fs::path tmp = scratch.path();
    const auto run = RunGame({"--headless", "--script", E2eScript("unlock_with_videos.json").string(), "--data-dir",
                              (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_TRUE(Owns(end, "机枪"));
    EXPECT_EQ(end["settings"]["机枪_videos"], 3);
}

TEST(ShopScript, AVideoClosedEarlyGivesNothing) {
    const TempDir scratch("cancel");
    const fs::path tmp = scratch.path();
    const auto run = RunGame({"--headless", "--script", E2eScript("cancel_video.json").string(), "--data-dir",
                              (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_FALSE(Owns(end, "机枪"));
    EXPECT_EQ(end["settings"].value("机枪_videos", 0), 0);
}

// Without videos, the whole catalogue can be had over the ten stages: their bonuses plus the coins of
// the hits that bring each dummy down with the block (the poorest payer among the first items).
TEST(ShopCatalogue, TenStagesPayForEveryEntryAndStageOneForTheFirstNewItem) {
    const nlohmann::json stages = ReadJson(test::SourceDir() / "data/stages.json");
    ASSERT_TRUE(stages.is_array());
    const nlohmann::json block = test::TemplateComponent("items/block", "StuffObject");
    const double pay = Figure(block, "gain_coins") / Figure(block, "damage");  // coins per point of damage
    double earned = 0.0;
    for (const auto &s : stages) earned += s["bonus_coins"].get<int>() + std::floor(s["dummy_health"].get<float>() * pay);
    int prices = 0, cheapest = 1 << 30;  // cheapest: of the items, not the spells
    for (const char *catalogue : {"items", "spells"})
        for (const auto &e : test::Catalogue(catalogue)) {
            const int coins = e["price_coins"].get<int>();
            const bool free = e["itemName"] == "拳套" || e["itemName"] == "方块";
            if (free) continue;
            EXPECT_GT(coins, 0) << e["itemName"] << " can only be had for gems or videos";
            prices += coins;
            if (std::string(catalogue) == "items") cheapest = std::min(cheapest, coins);
        }
    EXPECT_LE(prices, earned);
    const auto &first = stages[0];
    EXPECT_GT(cheapest, first["bonus_coins"].get<int>()) << "the hits pay for it too, not the bonus alone";
    EXPECT_LE(cheapest, first["bonus_coins"].get<int>() + std::floor(first["dummy_health"].get<float>() * pay));
}

}  // namespace
}  // namespace arena
