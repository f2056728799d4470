// Drops played through the executable the way a player uses them: the shop sells the piano and the
// pebbles, a finger held over the ground at the dummy's feet hangs the piano (or a cluster of rocks)
// above its head, and lifting the finger brings it down on the dummy.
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

class DropScript : public ::testing::Test {
protected:
    nlohmann::json Play(const std::string &script, const std::string &seconds) {
        const fs::path file = test::E2eScript(script);
        const auto run = RunGame({"--headless", "--seed", "1", "--seconds", seconds, "--script", file.string(), "--data-dir",
                                  (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadJson(tmp / "end.json");
    }

    const TempDir scratch{"drops"};
    const fs::path tmp = scratch.path();
};

TEST_F(DropScript, PianoDroppedOnTheDummyFloorsItAndCostsItsDamageOnce) {
    const nlohmann::json end = Play("piano_drop.json", "3.8");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "play");
    EXPECT_EQ(end["selectedItem"], "items/drops/piano");
    // The body's impact rule pays once; the parts that tumble off it afterwards cost nothing.
    const nlohmann::json piano = test::TemplateComponent("items/drops/piano", "StuffObject");
    EXPECT_EQ(end["dummyHealth"].get<double>(), Figure(test::StageData(0), "dummy_health") - Figure(piano, "damage"));
    EXPECT_EQ(end["coins"].get<double>(), Figure(piano, "gain_coins"));
    EXPECT_EQ(end["puppet"]["state"], 1);
    EXPECT_TRUE(end["puppet"]["alive"].get<bool>());
    // Down on the ground, not merely off balance.
    EXPECT_LT(end["puppet"]["hips"][1].get<double>(), 0.5);
}

// Pebbles stagger: the script sees the pin give under them; the dummy keeps its feet and stands firm again.
TEST_F(DropScript, PebblesDroppedOnTheDummyHurtItAndStaggerItWithoutFlooringIt) {
    const nlohmann::json end = Play("rocks_drop.json", "5.5");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "play");
    const nlohmann::json pebbles = test::TemplateComponent("items/drops/pebbles", "StuffObject");
    const double lost = Figure(test::StageData(0), "dummy_health") - end["dummyHealth"].get<double>();
    const double hits = lost / Figure(pebbles, "damage");
    EXPECT_GE(hits, 1.0);
    EXPECT_EQ(hits, std::round(hits)) << "a rock costs whole hits";
    EXPECT_EQ(end["coins"].get<double>(), hits * Figure(pebbles, "gain_coins"));
    EXPECT_EQ(end["puppet"]["state"], 0) << "pebbles floored the dummy";
    EXPECT_GT(end["puppet"]["hips"][1].get<double>(), 0.8);
}

}  // namespace
}  // namespace arena
