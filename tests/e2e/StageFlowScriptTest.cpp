// A played game through the executable: menu, a won stage, the next stage lost, a retry; then a second
// launch that must find the coins the first one earned.
#include "support/RunBinary.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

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

TEST(StageFlowScript, WinsLosesRetriesAndTheNextLaunchKeepsTheCoins) {
    const fs::path tmp = fs::temp_directory_path() / ("arena-flow-" + std::to_string(std::random_device{}()));
    fs::create_directories(tmp);
    const fs::path script = fs::path(ARENA_SOURCE_DIR) / "tests/e2e/scripts/stage_flow.json";
    const auto first = RunGame({"--headless", "--seconds", "8", "--script", script.string(), "--data-dir",
                                (tmp / "data").string(), "--dump-state", (tmp / "first.json").string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json end = ReadJson(tmp / "first.json");
    EXPECT_EQ(end["state"], "play");
    EXPECT_EQ(end["coins"], 50);

    const auto second = RunGame({"--headless", "--frames", "2", "--data-dir", (tmp / "data").string(), "--dump-state",
                                 (tmp / "second.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json again = ReadJson(tmp / "second.json");
    EXPECT_EQ(again["state"], "menu");
    EXPECT_EQ(again["coins"], 50);
    EXPECT_EQ(again["gems"], 10);
    EXPECT_EQ(again["settings"]["Coins"], 50);
    fs::remove_all(tmp);
}

}  // namespace
}  // namespace arena
