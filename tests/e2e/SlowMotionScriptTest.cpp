// Slow motion through the executable: a script's steps are a player's inputs, timed in real seconds,
// while the game's own clock runs at a quarter.
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::RunGame;

TEST(SlowMotionScript, TheKeySlowsGameTimeAndTheStepsKeepToRealTime) {
    const TempDir scratch("slow-script");
    const fs::path script = scratch / "slow.json";
    // T at 1.5 s; by 3.5 s of real time the game has had 1.5 + 2 x 0.25 = 2 s. Step 3.5 also turns it off,
    // and the last second runs at full speed.
    std::ofstream(script) << R"({ "steps": [
        {"at": 1, "click": "Canvas/MainMenu/Play"},
        {"at": 1.5, "key": "T"},
        {"at": 3.5, "expect": {"state": "play", "frame": {"min": 209, "max": 211}, "time": {"min": 1.99, "max": 2.02}}},
        {"at": 3.5, "click": "Canvas/PlayControls/SlowMotion"},
        {"at": 4.5, "expect": {"time": {"min": 2.98, "max": 3.02}}} ] })";
    const auto r = RunGame({"--headless", "--script", script.string(), "--data-dir", (scratch / "save").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ended before"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace arena
