// The wardrobe played through the headless game: a stage win pays for a T-shirt, which is bought in the
// clothing section and put on; the dummy is grabbed, flung and dropped in it, and the shirt stays on,
// hanging from the same bone at the same distance and never 5 cm off the skin; the next launch dresses the dummy again.
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::E2eScriptInto;
using test::ReadJson;
using test::RunGame;

const nlohmann::json *Piece(const nlohmann::json &dump, const std::string &name) {
    for (const auto &p : dump["wardrobe"]["pieces"])
        if (p["piece"] == name) return &p;
    return nullptr;
}

TEST(WardrobeScript, ABoughtShirtStaysOnThroughAFallAndIsWornAgainAtTheNextLaunch) {
    const TempDir scratch("wardrobe");
    const fs::path tmp = scratch.path();
    const auto run = RunGame({"--headless", "--script", E2eScriptInto(tmp, "wear_and_fall.json").string(), "--data-dir",
                              (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    double offset = -1.0;
    bool fell = false;
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE("dump " + std::to_string(i));
        const nlohmann::json d = ReadJson(tmp / ("worn-" + std::to_string(i) + ".json"));
        EXPECT_EQ(d["wardrobe"]["worn"]["body"], "TShirt");
        const nlohmann::json *shirt = Piece(d, "TShirt");
        ASSERT_NE(shirt, nullptr) << "the shirt is gone";
        EXPECT_TRUE((*shirt)["onDummy"].get<bool>());
        EXPECT_EQ((*shirt)["parent"], "Spine");
        EXPECT_EQ((*shirt)["boundToDummy"], (*shirt)["bones"]) << "every bone of its skin is the dummy's";
        const double now = (*shirt)["boneOffset"].get<double>();
        if (offset < 0.0) offset = now;
        EXPECT_NEAR(now, offset, 0.05) << "the shirt slid off its bone";
        const double gap = (*shirt)["clothToSkin"].get<double>();
        EXPECT_GE(gap, 0.0);
        EXPECT_LT(gap, 0.05) << "the cloth left the body it dresses";
        fell = fell || d["puppet"]["state"] == 1;
    }
    EXPECT_TRUE(fell) << "the dummy was never down: the fall was not tested";

    const auto second = RunGame({"--headless", "--frames", "3", "--data-dir", (tmp / "data").string(), "--dump-state",
                                 (tmp / "again.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const nlohmann::json again = ReadJson(tmp / "again.json");
    EXPECT_EQ(again["wardrobe"]["worn"]["body"], "TShirt");
    ASSERT_NE(Piece(again, "TShirt"), nullptr);
    EXPECT_TRUE((*Piece(again, "TShirt"))["onDummy"].get<bool>());
}

}  // namespace
}  // namespace arena
