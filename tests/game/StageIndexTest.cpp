// Stage and mode numbers arrive from buttons' data and from scripts; one outside the list is refused
// at the door and the game stays where it was.
#include "app/ScriptRunner.h"
#include "dummy/Character.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "support/ArenaGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace arena {
namespace {

struct IndexCase {
    const char *name;
    int index;     // -1 .. -3 count from the end of the stage list: -1 is one past the last
    bool started;
};

const IndexCase kIndices[] = {
    {"First", 0, true},
    {"Last", -2, true},
    {"OnePastTheLast", -1, false},
    {"MinusOne", INT_MIN + 1, false},
    {"MinusThree", INT_MIN + 3, false},
    {"Largest", INT_MAX, false},
    {"Smallest", INT_MIN, false},
};

// The special rows name indices relative to the list; the rest are taken as they are.
int Resolve(int index, int count) {
    if (index == -1) return count;
    if (index == -2) return count - 1;
    if (index == INT_MIN + 1) return -1;
    if (index == INT_MIN + 3) return -3;
    return index;
}

class StageIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(StageIndex, OnlyAStageOfTheListStartsAndTheWinReadsInsideIt) {
    const IndexCase &c = GetParam();
    ArenaGame a;
    ASSERT_TRUE(a.started());
    GameManager &g = a.game();
    const int count = static_cast<int>(g.stages.size());
    const int index = Resolve(c.index, count);
    LogCapture log;

    g.StartGame(index);
    a.RunSeconds(0.2f);

    if (c.started) {
        EXPECT_EQ(g.state, GameState::play);
        EXPECT_EQ(g.currentStage, index);
        EXPECT_TRUE(log.errors().empty());
    } else {
        EXPECT_EQ(g.state, GameState::menu) << "a refused stage leaves the player in the menu";
        EXPECT_EQ(g.currentStage, 0);
        EXPECT_EQ(log.CountContaining({"StartGame(" + std::to_string(index) + ") refused"}), 1);
    }
    // The win reads the stage's bonus and the next stage's label: it must find both inside the list.
    a.dummy().SetHealth(0.0f);
    a.RunSeconds(1.5f);
    EXPECT_GE(g.currentStage, 0);
    EXPECT_LT(g.currentStage, count);
    if (c.started) {
        EXPECT_EQ(g.state, GameState::success);
    }
}

INSTANTIATE_TEST_SUITE_P(Indices, StageIndex, ::testing::ValuesIn(kIndices),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StageIndexTest, AScriptCallWithAnOutOfRangeStageIsRefusedToo) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    LogCapture log;
    std::string reason;
    EXPECT_TRUE(CallMethod(a.scene(), "GameManager.StartGame", {Value(INT_MAX)}, reason)) << reason;
    EXPECT_EQ(a.game().state, GameState::menu);
    EXPECT_EQ(log.CountContaining({"refused"}), 1);
    // A number beyond 32 bits never reaches the method as some other stage.
    EXPECT_FALSE(CallMethod(a.scene(), "GameManager.StartGame", {Value(3e9f)}, reason));
    EXPECT_EQ(a.game().state, GameState::menu);
}

TEST(StageIndexTest, PlayingOnFromTheLastStageStaysOnIt) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    GameManager &g = a.game();
    const int last = static_cast<int>(g.stages.size()) - 1;
    g.StartGame(last);
    g.PlayNextStage();
    EXPECT_EQ(g.currentStage, last);
    EXPECT_EQ(g.state, GameState::play);
}

TEST(StageIndexTest, AModeOutsideTheListIsRefusedAndTheModeKept) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    GameManager &g = a.game();
    g.ChangeMode(static_cast<int>(modes::grab));
    LogCapture log;
    for (int bad : {-1, 5, INT_MAX, INT_MIN}) {
        g.ChangeMode(bad);
        EXPECT_EQ(g.Mode, modes::grab) << bad;
    }
    EXPECT_EQ(log.CountContaining({"ChangeMode(", "refused"}), 4);
}

TEST(StageIndexTest, AnEnumArgumentTakesOnlyTheValuesItNames) {
    PuppetBehaviour::State s = PuppetBehaviour::State::Normal;
    EXPECT_TRUE(ConvertValue(Value(2), s));
    EXPECT_EQ(s, PuppetBehaviour::State::GetUp);
    EXPECT_FALSE(ConvertValue(Value(3), s));
    EXPECT_FALSE(ConvertValue(Value(-1), s));
    EXPECT_EQ(s, PuppetBehaviour::State::GetUp);
}

}  // namespace
}  // namespace arena
