// The shop played through the headless game: a stage 1 win pays for the first new item, which is
// bought, picked and used, and still owned in the next process; rewarded videos unlock an entry; a
// video closed early gives nothing. Also the catalogue's prices against what the ten stages pay.
#include "support/RunBinary.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::RunGame;

nlohmann::json ReadJson(const fs::path &p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

fs::path Source() { return fs::path(ARENA_SOURCE_DIR); }
fs::path Script(const char *name) { return Source() / "tests/e2e/scripts" / name; }

fs::path FreshDir(const char *tag) {
    const fs::path dir = fs::temp_directory_path() / (std::string(tag) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

bool Owns(const nlohmann::json &dump, const std::string &name) {
    const auto &owned = dump["owned"];
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

TEST(ShopScript, StageOneBuysTheBallWhichHitsAndStaysOwned) {
    const fs::path tmp = FreshDir("arena-shop");
    const auto run = RunGame({"--headless", "--script", Script("buy_after_stage1.json").string(), "--data-dir",
                              (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_TRUE(Owns(end, "球"));
    EXPECT_EQ(end["selectedItem"], "items/ball");
    EXPECT_LT(end["dummyHealth"].get<float>(), 45.0f);

    const auto second = RunGame({"--headless", "--frames", "2", "--data-dir", (tmp / "data").string(), "--dump-state",
                                 (tmp / "again.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json again = ReadJson(tmp / "again.json");
    EXPECT_TRUE(Owns(again, "球"));
    EXPECT_EQ(again["coins"], end["coins"]);
    fs::remove_all(tmp);
}

TEST(ShopScript, ThreeWatchedVideosUnlockTheMachineGun) {
    const fs::path tmp = FreshDir("arena-videos");
    const auto run = RunGame({"--headless", "--script", Script("unlock_with_videos.json").string(), "--data-dir",
                              (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_TRUE(Owns(end, "机枪"));
    EXPECT_EQ(end["settings"]["机枪_videos"], 3);
    fs::remove_all(tmp);
}

TEST(ShopScript, AVideoClosedEarlyGivesNothing) {
    const fs::path tmp = FreshDir("arena-cancel");
    const auto run = RunGame({"--headless", "--script", Script("cancel_video.json").string(), "--data-dir",
                              (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_FALSE(Owns(end, "机枪"));
    EXPECT_EQ(end["settings"].value("机枪_videos", 0), 0);
    fs::remove_all(tmp);
}

// Without videos, the whole catalogue can be had over the ten stages: their bonuses plus the coins of
// the hits that bring each dummy down with the block (the poorest payer among the first items).
TEST(ShopCatalogue, TenStagesPayForEveryEntryAndStageOneForTheFirstNewItem) {
    const nlohmann::json stages = ReadJson(Source() / "data/stages.json");
    const double pay = 2.0 / 3.0;  // the block: 2 coins per 3 damage
    double earned = 0.0;
    for (const auto &s : stages) earned += s["bonus_coins"].get<int>() + std::floor(s["dummy_health"].get<float>() * pay);
    int prices = 0, cheapest = 1 << 30;  // cheapest: of the items, not the spells
    for (const char *file : {"data/catalogue/items.json", "data/catalogue/spells.json"})
        for (const auto &e : ReadJson(Source() / file)) {
            const int coins = e["price_coins"].get<int>();
            const bool free = e["itemName"] == "拳套" || e["itemName"] == "方块";
            if (free) continue;
            EXPECT_GT(coins, 0) << e["itemName"] << " can only be had for gems or videos";
            prices += coins;
            if (std::string(file).find("items") != std::string::npos) cheapest = std::min(cheapest, coins);
        }
    EXPECT_LE(prices, earned);
    const auto &first = stages[0];
    EXPECT_GT(cheapest, first["bonus_coins"].get<int>()) << "the hits pay for it too, not the bonus alone";
    EXPECT_LE(cheapest, first["bonus_coins"].get<int>() + std::floor(first["dummy_health"].get<float>() * pay));
}

}  // namespace
}  // namespace arena
