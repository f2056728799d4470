// The spray can and the orbital strike played through the executable as a player uses them: bought,
// picked, then a finger held on the mat paints it red under the can (read back from the paint
// texture), wiped by the round's clear; the strike steered off the dummy with the on-screen stick and
// fired misses, recentres, and steered back onto the dummy and fired again hurts and throws it.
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

const nlohmann::json *ObjectAt(const nlohmann::json &dump, const std::string &path) {
    for (const auto &o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

const nlohmann::json *PaintOn(const nlohmann::json &dump, const std::string &path) {
    for (const auto &p : dump["paint"])
        if (p["path"] == path) return &p;
    return nullptr;
}

class SkyPaintScript : public ::testing::Test {
protected:
    void Play(const std::string &script) {
        const auto run = RunGame({"--headless", "--seed", "1", "--script", E2eScriptInto(tmp, script).string(), "--dump-objects",
                                  "--data-dir", (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const TempDir scratch{"sky-paint"};
    const fs::path tmp = scratch.path();
};

TEST_F(SkyPaintScript, ASprayHeldOnTheMatPaintsItRedUnderTheCanUntilTheRoundsClear) {
    Play("spray_paint_mat.json");
    const nlohmann::json clean = ReadJson(tmp / "clean.json");
    EXPECT_EQ(PaintOn(clean, "/Mat"), nullptr) << "nothing painted before the finger went down";

    const nlohmann::json sprayed = ReadJson(tmp / "sprayed.json");
    const nlohmann::json *mat = PaintOn(sprayed, "/Mat");
    ASSERT_NE(mat, nullptr) << sprayed["paint"].dump();
    EXPECT_GT((*mat)["texels"].get<int>(), 20);
    const auto &colour = (*mat)["color"];
    EXPECT_GT(colour[0].get<double>(), colour[1].get<double>() + 0.25) << "red, read back from the texture";
    EXPECT_GT(colour[0].get<double>(), colour[2].get<double>() + 0.25);
    // Held still: the can has settled where the stream hits, and the paint is centred there.
    const nlohmann::json *can = ObjectAt(sprayed, "SprayCanRed(Clone)");
    ASSERT_NE(can, nullptr);
    ASSERT_TRUE((*mat)["point"].is_array());
    EXPECT_NEAR((*mat)["point"][0].get<double>(), (*can)["position"][0].get<double>(), 0.1);
    EXPECT_NEAR((*mat)["point"][2].get<double>(), (*can)["position"][2].get<double>(), 0.1);
    EXPECT_EQ(PaintOn(sprayed, "/Dummy/Rig/CharacterModel/DummyMesh"), nullptr) << "the dummy was not under the finger";
    EXPECT_EQ(sprayed["selectedItem"], "items/paint/spray_red");

    const nlohmann::json cleared = ReadJson(tmp / "cleared.json");
    EXPECT_TRUE(cleared["paint"].empty()) << cleared["paint"].dump();
}

TEST_F(SkyPaintScript, TheStrikeSteeredOntoTheDummyWithTheStickHurtsItAndOffItMisses) {
    Play("orbital_strike_steer.json");
    const std::string aim = "OrbitalStrike(Clone)/Aim";
    auto aimX = [&](const char *file) {
        const nlohmann::json d = ReadJson(tmp / file);
        const nlohmann::json *o = ObjectAt(d, aim);
        return o ? (*o)["position"][0].get<double>() : NAN;
    };
    EXPECT_GT(aimX("aimed_away.json"), 1.0) << "the stick held right moved the aim right";
    // The script's expect: the strike there left the dummy's health and the coins alone.
    EXPECT_NEAR(aimX("recentred.json"), 0.0, 1e-4) << "the aim is back over the middle after the strike";
    EXPECT_LT(aimX("aimed_left.json"), -1.0);
    const nlohmann::json aimed = ReadJson(tmp / "aimed_at_dummy.json");
    const nlohmann::json *over = ObjectAt(aimed, aim);
    ASSERT_NE(over, nullptr);
    const auto &hips = aimed["puppet"]["hips"];
    EXPECT_NEAR((*over)["position"][0].get<double>(), hips[0].get<double>(), 0.3) << "steered back over the dummy";
    EXPECT_NEAR((*over)["position"][2].get<double>(), hips[2].get<double>(), 0.3);
    EXPECT_EQ(aimed["dummyHealth"], 30);

    const nlohmann::json struck = ReadJson(tmp / "struck.json");
    const nlohmann::json strike = test::TemplateComponent("items/sky/orbital_strike", "StuffObject");
    EXPECT_LE(struck["dummyHealth"].get<double>(), 30.0 - test::Figure(strike, "damage")) << "the bolt hurt the dummy";
    EXPECT_GE(struck["coins"].get<int>(), test::Figure(strike, "gain_coins"));
    const auto &thrown = struck["puppet"]["hips"];
    const double moved = std::hypot(thrown[0].get<double>() - hips[0].get<double>(), thrown[2].get<double>() - hips[2].get<double>());
    EXPECT_GT(moved, 0.3) << "and threw it from where it struck";
}

}  // namespace
}  // namespace arena
