// The jelly cannon played through the executable: bought in the shop, picked, and one block fired at the
// dummy's chest; its pieces cost the dummy health and pay for each one that strikes.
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

TEST(CannonScript, AJellyBlockFiredAtTheDummyCostsItHealthAndPaysPerPieceThatStrikes) {
    const TempDir scratch{"cannons"};
    const fs::path tmp = scratch.path();
    const auto run = RunGame({"--headless", "--seed", "1", "--seconds", "2.8", "--script", test::E2eScript("jelly_at_dummy.json").string(),
                              "--data-dir", (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;  // every expectation of the script held
    const nlohmann::json end = ReadJson(tmp / "end.json");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["state"], "play");
    EXPECT_EQ(end["selectedItem"], "items/cannons/jelly_cannon");
    // Each piece deals the item's damage once a shot and pays its coins: the loss and the pay agree.
    const nlohmann::json item = test::TemplateComponent("items/cannons/jelly_cannon", "StuffObject");
    const double lost = Figure(test::StageData(0), "dummy_health") - end["dummyHealth"].get<double>();
    const double strikes = end["coins"].get<double>() / Figure(item, "gain_coins");
    EXPECT_GE(strikes, 3.0) << "a whole block, and only a few pieces struck";
    EXPECT_NEAR(lost, strikes * Figure(item, "damage"), 1e-3);
}

}  // namespace
}  // namespace arena
