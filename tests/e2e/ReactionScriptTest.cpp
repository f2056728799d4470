// A player who does nothing on the third stage: the dummy's throws alone must end the game, and not at
// once. Played through the executable with a script, as a player would leave the game running.
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::RunGame;

TEST(ReactionScript, AnIdlePlayerLosesTheThirdStageToTheThrowsAlone) {
    const fs::path script = fs::path(ARENA_SOURCE_DIR) / "tests/e2e/scripts/idle_loses_stage3.json";
    for (const char *seed : {"1", "4"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const TempDir scratch("idle");
        const fs::path tmp = scratch.path();
        const auto run = RunGame({"--headless", "--seed", seed, "--script", script.string(), "--data-dir",
                                  (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(tmp / "end.json");
        const nlohmann::json end = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(end.is_object()) << run.output;
        EXPECT_EQ(end["state"], "game_over");
        EXPECT_LE(end["playerHealth"].get<double>(), 0.0);
        EXPECT_EQ(end["dummyHealth"].get<double>(), 60.0) << "nobody touched the dummy";
    }
}

}  // namespace
}  // namespace arena
