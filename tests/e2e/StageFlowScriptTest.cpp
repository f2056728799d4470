// A played game through the executable: menu, a won stage, the next stage lost, a retry; then a second
// launch that must find the coins the first one earned.
#include "game/CurrencyWallet.h"
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::ReadJson;
using test::RunGame;

TEST(StageFlowScript, WinsLosesRetriesAndTheNextLaunchKeepsTheCoins) {
    // The script wins stage 1 by setting the dummy's health, so its bonus is all the coins there are.
    const int bonus = static_cast<int>(test::Figure(test::StageData(0), "bonus_coins"));
    const TempDir scratch("flow");
    const fs::path tmp = scratch.path();
    const fs::path script = test::E2eScript("stage_flow.json");
    const auto first = RunGame({"--headless", "--seconds", "8", "--script", script.string(), "--data-dir",
                                (tmp / "data").string(), "--dump-state", (tmp / "first.json").string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json end = ReadJson(tmp / "first.json");
    EXPECT_EQ(end["state"], "play");
    EXPECT_EQ(end["coins"], bonus);

    const auto second = RunGame({"--headless", "--frames", "2", "--data-dir", (tmp / "data").string(), "--dump-state",
                                 (tmp / "second.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json again = ReadJson(tmp / "second.json");
    EXPECT_EQ(again["state"], "menu");
    EXPECT_EQ(again["coins"], bonus);
    EXPECT_EQ(again["gems"], CurrencyWallet::kDefaultGems);
    EXPECT_EQ(again["settings"]["Coins"], bonus);
}

}  // namespace
}  // namespace arena
