// What the lead's state dump and a developer's keys see of the puppet.
#include "platform/puppet/PuppetDump.h"

#include "PuppetArena.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

TEST(PuppetDump, IsNullWithoutAPuppet) {
    TestScene t;
    t.Create("Nothing");
    EXPECT_TRUE(DumpPuppet(t.scene()).is_null());
}

// Dumps twice, standing and 2 s after Kill(). The state is a number, 0 for standing and 1 for
// limp, and pinWeight drops from about 1 to exactly 0.
TEST(PuppetDump, TellsStatePinAliveAndWhereTheHipsAre) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    a.test().RunSeconds(0.5f);
    nlohmann::json d = DumpPuppet(a.scene());
    EXPECT_EQ(d["state"], 0);
    EXPECT_EQ(d["alive"], true);
    EXPECT_NEAR(d["pinWeight"].get<float>(), 1.0f, 1e-4f);
    // Stops the test on any other length, since the lines below index into the array. The x and z
    // expected there are the dummy's place in the scene, 0 and 4.
    ASSERT_EQ(d["hips"].size(), 3u);
    EXPECT_NEAR(d["hips"][0].get<float>(), 0.0f, 0.05f);
    EXPECT_NEAR(d["hips"][1].get<float>(), 0.94f, 0.05f);
    EXPECT_NEAR(d["hips"][2].get<float>(), 4.0f, 0.05f);
    a.puppet().Kill();
    a.test().RunSeconds(2.0f);
    d = DumpPuppet(a.scene());
    EXPECT_EQ(d["state"], 1);
    EXPECT_EQ(d["alive"], false);
    EXPECT_EQ(d["pinWeight"].get<float>(), 0.0f);
    EXPECT_LT(d["hips"][1].get<float>(), 0.4f);
}

// InputSource is shared between tests, so it is cleared at both ends and no key stays down for the
// next one.
class PuppetKeys : public ::testing::Test {
protected:
    void SetUp() override { InputSource::Reset(); }
    void TearDown() override { InputSource::Reset(); }
    // One frame with the key down and one with it up, so presses in a row stay separate.
    void Press(PuppetArena &a, KeyCode key) {
        InputSource::Key(key, true);
        a.test().RunFrames(1);
        InputSource::Key(key, false);
        a.test().RunFrames(1);
    }
};

TEST_F(PuppetKeys, KKillsRRevivesPPushesItOver) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    TouchGestures::Of(a.scene());
    a.test().RunSeconds(0.5f);
    Press(a, KeyCode::K);
    EXPECT_FALSE(a.puppet().isAlive());
    Press(a, KeyCode::R);
    EXPECT_TRUE(a.puppet().isAlive());
    // It has to stand again before P, or the Unpinned state at the end could be left from the
    // kill.
    a.test().RunSeconds(6.0f);
    ASSERT_EQ(a.behaviour().state, PuppetBehaviour::State::Normal);
    Press(a, KeyCode::P);
    a.test().RunSeconds(0.5f);
    EXPECT_EQ(a.behaviour().state, PuppetBehaviour::State::Unpinned);
}

TEST_F(PuppetKeys, HStaggersTheChestWithoutFlooringIt) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    TouchGestures::Of(a.scene());
    a.test().RunSeconds(0.5f);
    const int chest = a.puppet().FindMuscle("Spine");
    Press(a, KeyCode::H);
    float sway = 0.0f;
    // Keeps the peak, since the sway may have died down by the last frame.
    for (int f = 0; f < 60; ++f) {
        a.test().RunFrames(1);
        sway = std::max(sway, a.puppet().TargetDistance(chest));
    }
    EXPECT_GT(sway, 0.04f);
    EXPECT_EQ(a.behaviour().state, PuppetBehaviour::State::Normal);
}

}  // namespace
}  // namespace arena
