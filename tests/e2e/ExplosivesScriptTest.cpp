// Explosives played through the executable: a rocket bought and fired at the dummy, a charge thrown on
// it and set off with the detonator, a barrel dropped beside it. Each throws the dummy off its feet and
// costs it health, and the dummy stays in the arena.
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

struct ExplosiveRun {
    const char *name;
    const char *script;
    const char *item;        // the selected item's template at the end
    const char *blast;       // the blast template that must have done the damage
    const char *mode;
};

void PrintTo(const ExplosiveRun &c, std::ostream *os) { *os << c.name; }

class ExplosiveScript : public ::testing::TestWithParam<ExplosiveRun> {
protected:
    const TempDir scratch{"explosives"};
    const fs::path tmp = scratch.path();
};

TEST_P(ExplosiveScript, ThrowsTheDummyOverAndCostsItMoreThanTheItemsOwnHit) {
    const ExplosiveRun &c = GetParam();
    const auto run = RunGame({"--headless", "--seed", "1", "--seconds", "3.3", "--script", test::E2eScript(c.script).string(),
                              "--data-dir", (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;  // every expectation of the script held
    const nlohmann::json end = ReadJson(tmp / "end.json");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "play");
    EXPECT_EQ(end["selectedItem"], c.item);
    EXPECT_EQ(end["mode"], c.mode);
    // The blast's own damage on top of whatever the item's body did.
    const double health = Figure(test::StageData(0), "dummy_health");
    const nlohmann::json blast = test::TemplateComponent(c.blast, "CollisionEffect");
    EXPECT_LE(end["dummyHealth"].get<double>(), health - Figure(blast, "default_damage"));
    EXPECT_EQ(end["puppet"]["state"], 1) << "still down from the blast";
    // Thrown, but inside the fences.
    const auto &hips = end["puppet"]["hips"];
    EXPECT_LT(std::fabs(hips[0].get<double>()), 3.6);
    EXPECT_GT(hips[1].get<double>(), -0.3);
    EXPECT_GT(hips[2].get<double>(), -2.9);
    EXPECT_LT(hips[2].get<double>(), 4.5);
}

INSTANTIATE_TEST_SUITE_P(
    Explosives, ExplosiveScript,
    ::testing::Values(ExplosiveRun{"RocketLauncher", "rocket_at_dummy.json", "items/launchers/rocket_launcher", "fx/blasts/blast_small", "normal"},
                      ExplosiveRun{"C4", "c4_on_dummy.json", "items/explosives/c4", "fx/blasts/blast_big", "normal"},
                      ExplosiveRun{"Barrel", "barrel_next_to_dummy.json", "items/explosives/barrel", "fx/blasts/blast_big", "drop"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
