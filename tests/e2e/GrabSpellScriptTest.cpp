// Grab and spells through the executable, as a player works them: the dummy dragged up by a finger in
// grab mode and dropped, and a spell cast by tapping its letters in the order its label shows.
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::E2eScript;
using test::ReadJson;
using test::RunGame;

TEST(GrabSpellScript, AGrabbedDummyDraggedUpAndDroppedLosesHealth) {
    const TempDir scratch("grab");
    const fs::path tmp = scratch.path();
    const auto run = RunGame({"--headless", "--seconds", "5.6", "--script", E2eScript("grab_throw.json").string(),
                              "--data-dir", (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_EQ(end["mode"], "grab");
    EXPECT_LT(end["dummyHealth"].get<double>(), test::Figure(test::StageData(0), "dummy_health"));
    EXPECT_LT(end["magic"].get<float>(), 0.5f) << "five seconds of grab mode drain it";
}

// The letters are shuffled, so a first run opens the panel and reads the order from the dump; the
// second run, with the same seed, taps the buttons it named.
TEST(GrabSpellScript, TappingTheLettersInTheLabelsOrderCastsTheSpell) {
    const TempDir scratch("spell");
    const fs::path tmp = scratch.path();
    const nlohmann::json full = ReadJson(E2eScript("spell_cast.json"));
    ASSERT_TRUE(full.is_object());
    constexpr double kPanelOpen = 2.8;  // s: the panel is up
    nlohmann::json opening = {{"steps", nlohmann::json::array()}};
    for (const auto &step : full["steps"])
        if (step["at"].get<double>() <= kPanelOpen) opening["steps"].push_back(step);
    {
        std::ofstream(tmp / "opening.json") << opening.dump(2);
    }
    const auto first = RunGame({"--headless", "--seed", "7", "--seconds", "2.9", "--script", (tmp / "opening.json").string(),
                                "--data-dir", (tmp / "first").string(), "--dump-state", (tmp / "open.json").string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json open = ReadJson(tmp / "open.json");
    const nlohmann::json &buttons = open["spell"]["buttons"];
    ASSERT_EQ(open["spell"]["sequence"].size(), 4u) << open["spell"].dump();
    ASSERT_EQ(buttons.size(), 4u);

    nlohmann::json cast = full;
    double at = 3.0;
    for (const auto &button : buttons) {
        ASSERT_TRUE(button.is_string()) << "every letter to press shows on a button";
        cast["steps"].push_back({{"at", at}, {"click", button.get<std::string>()}});
        at += 0.2;
    }
    {
        std::ofstream(tmp / "cast.json") << cast.dump(2);
    }
    const auto second = RunGame({"--headless", "--seed", "7", "--seconds", "7.6", "--script", (tmp / "cast.json").string(),
                                 "--data-dir", (tmp / "second").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    EXPECT_EQ(end["spell"]["spellObject"], "ThunderStrike");
    EXPECT_FALSE(end["spell"]["isSpellExecution"].get<bool>()) << "performed and done";
    EXPECT_EQ(end["dummyAnimation"][0], "Idle");
    EXPECT_LT(end["magic"].get<float>(), 0.9f) << "a cast of 0.45 that three seconds of regeneration do not repay";
}

}  // namespace
}  // namespace arena
