// Weapons played through the executable the way a player uses them: the item bar's cells pick
// the weapon, a finger held on the dummy's chest fires the pistol until stage 1 is won, and a bat swiped
// across the dummy costs it health at once and knocks it off balance when the delayed hit lands, and so
// does a nunchaku swung across it.
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::Figure;
using test::ReadJson;
using test::RunGame;

class WeaponScript : public ::testing::Test {
protected:
    /// Plays a script of tests/e2e/scripts for `seconds` and reads the state dumped at the end.
    nlohmann::json Play(const std::string &script, const std::string &seconds) {
        const fs::path file = test::E2eScript(script);
        const auto run = RunGame({"--headless", "--seed", "1", "--seconds", seconds, "--script", file.string(),
                                  "--data-dir", (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadJson(tmp / "end.json");
    }

    const TempDir scratch{"weapons"};
    const fs::path tmp = scratch.path();
};

TEST_F(WeaponScript, PistolHeldOnTheChestWinsStageOne) {
    const nlohmann::json end = Play("pistol_wins_stage1.json", "5");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "success");
    EXPECT_EQ(end["currentStage"], 0);
    EXPECT_EQ(end["dummyHealth"], 0);
    // The stage's bonus on top of what every hit paid: as many hits as the pistol's damage takes to
    // empty the stage's health (the script spends all its coins on the pistol first).
    const nlohmann::json stage = test::StageData(0);
    const nlohmann::json pistol = test::TemplateComponent("items/firearms/pistol", "StuffObject");
    const int hits = static_cast<int>(std::ceil(Figure(stage, "dummy_health") / Figure(pistol, "damage")));
    EXPECT_GE(end["coins"].get<int>(), Figure(stage, "bonus_coins") + hits * Figure(pistol, "gain_coins"));
    EXPECT_FALSE(end["puppet"]["alive"].get<bool>());
}

TEST_F(WeaponScript, BatSwipedAcrossTheDummyHurtsItAndStaggersIt) {
    const nlohmann::json end = Play("bat_swipe.json", "3.1");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "play");
    EXPECT_EQ(end["selectedItem"], "items/melee/bat");
    // One hit: the stage's health less the bat's damage, and the bat's pay on the coins the purchase
    // left at nothing.
    const nlohmann::json bat = test::TemplateComponent("items/melee/bat", "StuffObject");
    EXPECT_EQ(end["dummyHealth"].get<double>(), Figure(test::StageData(0), "dummy_health") - Figure(bat, "damage"));
    EXPECT_EQ(end["coins"].get<double>(), Figure(bat, "gain_coins"));
    // Still catching its balance from the hit that landed 1.12 s after the release.
    EXPECT_LT(end["puppet"]["pinWeight"].get<double>(), 0.8);
    EXPECT_TRUE(end["puppet"]["alive"].get<bool>());
}

TEST_F(WeaponScript, NunchakuSwipedAcrossTheDummyHitsItOnceAndFloorsIt) {
    const nlohmann::json end = Play("nunchaku_swipe.json", "2.3");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["selectedItem"], "items/melee/nunchaku");
    const nlohmann::json nunchaku = test::TemplateComponent("items/melee/nunchaku", "StuffObject");
    EXPECT_EQ(end["dummyHealth"].get<double>(), Figure(test::StageData(0), "dummy_health") - Figure(nunchaku, "damage"));
    EXPECT_EQ(end["coins"].get<double>(), Figure(nunchaku, "gain_coins"));
    EXPECT_LT(end["puppet"]["pinWeight"].get<double>(), 0.5);
}

}  // namespace
}  // namespace arena
