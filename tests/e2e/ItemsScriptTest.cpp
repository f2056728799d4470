// Stage 1 won the way a player wins it, through the executable: Play, the block from the item bar, taps on
// the dummy until it gives up; the coins it paid are still there when the game is launched again.
#include "support/RunBinary.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::RunGame;

nlohmann::json ReadJson(const fs::path &p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json *Component(const nlohmann::json &object, const char *type) {
    for (const auto &c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

TEST(ItemsScript, BlocksFromTheItemBarWinStageOneAndTheCoinsOutliveTheRun) {
    const fs::path source(ARENA_SOURCE_DIR);
    // What the stage and the block are worth, as the data says.
    const nlohmann::json stage = ReadJson(source / "data/stages.json")[0];
    const nlohmann::json block = ReadJson(source / "data/templates/items/block.json");
    const nlohmann::json *settings = Component(block, "StuffObject");
    ASSERT_NE(settings, nullptr);
    const int hitsToWin = static_cast<int>(std::ceil(stage["dummy_health"].get<float>() / (*settings)["damage"].get<float>()));
    const int leastCoins = hitsToWin * (*settings)["gain_coins"].get<int>() + stage["bonus_coins"].get<int>();

    const fs::path tmp = fs::temp_directory_path() / ("arena-items-" + std::to_string(std::random_device{}()));
    fs::create_directories(tmp);
    const fs::path script = source / "tests/e2e/scripts/win_with_block.json";
    const auto first = RunGame({"--headless", "--script", script.string(), "--data-dir", (tmp / "data").string(),
                                "--dump-state", (tmp / "first.json").string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json end = ReadJson(tmp / "first.json");
    EXPECT_EQ(end["state"], "success");
    EXPECT_EQ(end["dummyHealth"], 0);
    ASSERT_TRUE(end["coins"].is_number_integer());
    EXPECT_GE(end["coins"].get<int>(), leastCoins);

    const auto second = RunGame({"--headless", "--frames", "2", "--data-dir", (tmp / "data").string(), "--dump-state",
                                 (tmp / "second.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json again = ReadJson(tmp / "second.json");
    EXPECT_EQ(again["state"], "menu");
    EXPECT_EQ(again["coins"], end["coins"]);
    fs::remove_all(tmp);
}

}  // namespace
}  // namespace arena
