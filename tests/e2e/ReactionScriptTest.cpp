// A player who does nothing on the third stage: the dummy's throws alone must end the game, and not at
// once. Played through the executable with a script, as a player would leave the game running.
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::RunGame;

TEST(ReactionScript, AnIdlePlayerLosesTheThirdStageToTheThrowsAlone) {
    const fs::path script = test::E2eScript("idle_loses_stage3.json");
    const double stageHealth = test::Figure(test::StageData(2), "dummy_health");
    for (const char *seed : {"1", "4"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const TempDir scratch("idle");
        const fs::path tmp = scratch.path();
        const auto run = RunGame({"--headless", "--seed", seed, "--script", script.string(), "--data-dir",
                                  (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json end = test::ReadJson(tmp / "end.json");
        ASSERT_TRUE(end.is_object()) << run.output;
        EXPECT_EQ(end["state"], "game_over");
        EXPECT_LE(end["playerHealth"].get<double>(), 0.0);
        EXPECT_EQ(end["dummyHealth"].get<double>(), stageHealth) << "nobody touched the dummy";
    }
}

}  // namespace
}  // namespace arena
