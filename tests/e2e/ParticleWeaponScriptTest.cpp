// Particle weapons played through the executable: the water hose bought and held on the dummy knocks
// it off its feet and pays as it goes; the flamethrower leaves flames stuck to the dummy's bones.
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
using test::ReadJson;
using test::RunGame;

class ParticleScript : public ::testing::Test {
protected:
    const TempDir scratch{"particle-weapons"};
    const fs::path tmp = scratch.path();
};

TEST_F(ParticleScript, TheHoseUnpinsTheDummyAndPaysCoins) {
    const auto run = RunGame({"--headless", "--seed", "1", "--seconds", "5", "--script", test::E2eScript("hose_on_dummy.json").string(),
                              "--data-dir", (tmp / "data").string(), "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["selectedItem"], "items/particles/water_hose");
    EXPECT_GT(end["coins"].get<int>(), 0) << "the stream on the dummy pays";
    EXPECT_EQ(end["puppet"]["state"], 1) << "pushed off its feet";
    EXPECT_LT(end["dummyHealth"].get<double>(), 30.0);
}

TEST_F(ParticleScript, FlamesStickToTheDummysBones) {
    const auto run = RunGame({"--headless", "--seed", "1", "--seconds", "4", "--script",
                              test::E2eScript("flamethrower_on_dummy.json").string(), "--data-dir", (tmp / "data").string(),
                              "--dump-objects", "--dump-state", (tmp / "end.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json end = ReadJson(tmp / "end.json");
    ASSERT_TRUE(end.is_object());
    EXPECT_GT(end["coins"].get<int>(), 0);
    int stuck = 0, parked = 0;
    for (const nlohmann::json &o : end["objects"]) {
        const std::string path = o["path"];
        if (path.find("FlameLick(Clone)") == std::string::npos) continue;
        if (path.find("Dummy/Rig/CharacterModel/Hips") != std::string::npos && o["active"] == true) ++stuck;
        else ++parked;
    }
    EXPECT_GT(stuck, 3) << "flames on the dummy's bones";
    EXPECT_EQ(stuck + parked, 40) << "the whole pool, made once";
}

}  // namespace
}  // namespace arena
