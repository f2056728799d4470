// Weapons played through the executable the way a player uses them: the item bar's cells pick
// the weapon, a finger held on the dummy's chest fires the pistol until stage 1 is won, and a bat swiped
// across the dummy costs it health at once and knocks it off balance when the delayed hit lands.
#include "support/RunBinary.h"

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

nlohmann::json ReadJson(const fs::path &p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

class WeaponScript : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = fs::temp_directory_path() / ("arena-weapons-" + std::to_string(std::random_device{}()));
        fs::create_directories(tmp);
    }
    void TearDown() override { fs::remove_all(tmp); }

    /// Plays a script of tests/e2e/scripts for `seconds` and reads the state dumped at the end.
    nlohmann::json Play(const std::string &script, const std::string &seconds) {
        const fs::path file = fs::path(ARENA_SOURCE_DIR) / "tests/e2e/scripts" / script;
        const auto run = RunGame({"--headless", "--seed", "1", "--seconds", seconds, "--script", file.string(),
                                  "--data-dir", (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadJson(tmp / "end.json");
    }

    fs::path tmp;
};

TEST_F(WeaponScript, PistolHeldOnTheChestWinsStageOne) {
    const nlohmann::json end = Play("pistol_wins_stage1.json", "5");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "success");
    EXPECT_EQ(end["currentStage"], 0);
    EXPECT_EQ(end["dummyHealth"], 0);
    // The stage's bonus on top of what every hit paid: ten hits of three to take 30 health.
    EXPECT_GE(end["coins"].get<int>(), 50 + 10 * 2);
    EXPECT_FALSE(end["puppet"]["alive"].get<bool>());
}

TEST_F(WeaponScript, BatSwipedAcrossTheDummyHurtsItAndStaggersIt) {
    const nlohmann::json end = Play("bat_swipe.json", "3.1");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "play");
    EXPECT_EQ(end["selectedItem"], "items/melee/bat");
    EXPECT_EQ(end["dummyHealth"], 27);
    EXPECT_EQ(end["coins"], 2);
    // Still catching its balance from the hit that landed 1.12 s after the release.
    EXPECT_LT(end["puppet"]["pinWeight"].get<double>(), 0.8);
    EXPECT_TRUE(end["puppet"]["alive"].get<bool>());
}

}  // namespace
}  // namespace arena
