// Stage 1 won the way a player wins it, through the executable: Play, the block from the item bar, taps on
// the dummy until it gives up; the coins it paid are still there when the game is launched again.
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::ReadJson;
using test::RunGame;

TEST(ItemsScript, BlocksFromTheItemBarWinStageOneAndTheCoinsOutliveTheRun) {
    // What the stage and the block are worth, as the data says.
    const nlohmann::json stage = test::StageData(0);
    const nlohmann::json block = test::TemplateComponent("items/block", "StuffObject");
    const int hitsToWin = static_cast<int>(std::ceil(test::Figure(stage, "dummy_health") / test::Figure(block, "damage")));
    const int leastCoins = hitsToWin * static_cast<int>(test::Figure(block, "gain_coins")) +
                           static_cast<int>(test::Figure(stage, "bonus_coins"));

    const TempDir scratch("items");
    const fs::path tmp = scratch.path();
    const fs::path script = test::E2eScript("win_with_block.json");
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
}

}  // namespace
}  // namespace arena
