// The stage loop on the real arena: states, endings, stored totals, magic and the dummy's pacing.
#include "dummy/ActionManager.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/puppet/Puppet.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/UiPanels.h"
#include "support/ArenaGame.h"
#include "support/SettingsWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace arena {
namespace {

// Plays the stage loop on a complete arena and checks states, menus, health, magic and the stored
// totals. Tests call the GameManager directly, or drop the dummy's health to win, then run frames
// where something needs time to happen. Results are read from the live objects, through Visible
// for the menus, and from the settings file after a frame has flushed it. Arenas are not shared
// between tests, and tables of independent cases build a new one for each row.
bool Visible(ArenaGame &a, const char *name, const char *category) {
    UiPanels *panels = UiPanels::Find(a.scene());
    return panels && panels->IsVisible(name, category);
}

// The win follows inside SetHealth: callers read the coins or the state straight afterwards,
// without running a frame.
void KillDummy(ArenaGame &a) { a.dummy().SetHealth(0.0f); }

// One row of the walk: an action, and what must hold half a second after it. The std::function
// lets the table mix lambdas with KillDummy.
struct Step {
    const char *what;
    std::function<void(ArenaGame &)> act;
    GameState expected;
    const char *shownMenu;  // a "MenuUI" element the step leaves visible, or null
};

// One walk through every transition the menus and endings make, in the order a player meets them.
TEST(GameFlowTest, TheStateMachineFollowsMenusPausesAndEndings) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    EXPECT_EQ(a.game().state, GameState::menu);
    const std::vector<Step> steps = {
        {"start", [](ArenaGame &g) { g.game().StartGame(0); }, GameState::play, nullptr},
        {"pause", [](ArenaGame &g) { g.game().ShowPauseMenu(true); }, GameState::pause, "PauseMenu"},
        {"resume", [](ArenaGame &g) { g.game().ShowPauseMenu(false); }, GameState::play, nullptr},
        {"win", KillDummy, GameState::success, "GameSuccessMenu"},
        {"next stage", [](ArenaGame &g) { g.game().PlayNextStage(); }, GameState::play, nullptr},
        {"lose", [](ArenaGame &g) { g.game().ApplyDamage(100.0f); }, GameState::game_over, "GameOverMenu"},
        {"retry", [](ArenaGame &g) { g.game().RetryStage(); }, GameState::play, nullptr},
        {"lose again", [](ArenaGame &g) { g.game().ApplyDamage(150.0f); }, GameState::game_over, "GameOverMenu"},
        {"menu", [](ArenaGame &g) { g.game().GoToMenu(); }, GameState::menu, "MainMenu"},
        {"start after menu", [](ArenaGame &g) { g.game().StartGame(2); }, GameState::play, nullptr},
        {"win from pause", [](ArenaGame &g) { g.game().PausePlay(true); KillDummy(g); }, GameState::success, "GameSuccessMenu"},
        {"menu from success", [](ArenaGame &g) { g.game().GoToMenu(); }, GameState::menu, "MainMenu"},
    };
    // All steps share one arena, so each begins in the state the one before it left. A row
    // inserted or moved changes what the later rows start from.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act(a);
        // Checking after half a second and not at once also catches a state that a later frame
        // would change again.
        a.RunSeconds(0.5f);
        EXPECT_EQ(a.game().state, step.expected);
        if (step.shownMenu) {
            EXPECT_TRUE(Visible(a, step.shownMenu, "MenuUI"));
        }
    }
    // The last start was stage 2, and going back to the menu leaves that number in place.
    EXPECT_EQ(a.game().currentStage, 2);
}

TEST(GameFlowTest, StartingAStageResetsHealthOnBothSidesButNotMagicOrMode) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    GameManager &g = a.game();
    // Magic and mode are set before the start on purpose, since the test is about what StartGame
    // leaves alone.
    g.SetMagic(0.25f);
    g.ChangeMode(static_cast<int>(modes::target));
    g.StartGame(3);
    EXPECT_EQ(g.PlayerHealth(), 100.0f);
    EXPECT_EQ(a.dummy().health(), g.stages[3].dummy_health);
    EXPECT_EQ(g.Mode, modes::target);
    EXPECT_TRUE(a.dummy().pointToTarget);
    // No frame has run since SetMagic, so regeneration has had no time to raise the value.
    EXPECT_NEAR(g.Magic(), 0.25f, 1e-6f);
    g.ApplyDamage(30.0f);
    EXPECT_EQ(g.PlayerHealth(), 70.0f);
    EXPECT_EQ(g.lastDamage, 30.0f);
}

// Damage counts only in play: no health lost, no shake, no sound elsewhere.
TEST(GameFlowTest, PlayerDamageOutsidePlayChangesNothing) {
    // Each entry leads a new arena into one state other than play, by the same calls a game would
    // make.
    const std::vector<std::pair<const char *, std::function<void(GameManager &, Character &)>>> into = {
        {"menu", [](GameManager &, Character &) {}},
        {"pause", [](GameManager &g, Character &) { g.StartGame(0); g.ShowPauseMenu(true); }},
        {"success", [](GameManager &g, Character &c) { g.StartGame(0); c.SetHealth(0.0f); }},
        {"game_over", [](GameManager &g, Character &) { g.StartGame(0); g.ApplyDamage(100.0f); }},
    };
    for (const auto &[name, enter] : into) {
        SCOPED_TRACE(name);
        ArenaGame a;
        ASSERT_TRUE(a.started());
        enter(a.game(), a.dummy());
        // Health is compared with its own earlier value because it depends on the state: the way
        // into game_over has already taken 100 off it.
        const float before = a.game().PlayerHealth();
        a.game().ApplyDamage(10.0f);
        EXPECT_EQ(a.game().PlayerHealth(), before);
    }
}

TEST(GameFlowTest, TheStageBonusIsStoredAtOnceAndSurvivesARestartOfSceneAndProcess) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    EXPECT_EQ(a.OnDisk("Coins"), 0);
    EXPECT_EQ(a.OnDisk("Gems"), 10);
    a.game().StartGame(0);
    KillDummy(a);
    const int bonus = a.game().stages[0].bonus_coins;
    EXPECT_EQ(a.game().Coins(), bonus);
    a.RunFrames(1);  // the store is written at the end of the frame of the change
    EXPECT_EQ(a.OnDisk("Coins"), bonus);

    // After the restart the totals have to come from the settings file, so this covers the reading
    // side as well as the writing side.
    a.Restart();
    EXPECT_EQ(a.game().Coins(), bonus);
    EXPECT_EQ(a.game().Gems(), 10);
}

TEST(GameFlowTest, ARetryWinPaysNoCoinsButTheLastStageStillPaysItsGemsAfterAMoment) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    GameManager &g = a.game();
    const int last = static_cast<int>(g.stages.size()) - 1;
    g.StartGame(last);
    // Losing and then retrying is what sets isRetry, and that flag makes the following win pay no
    // coins and hides the points display.
    g.ApplyDamage(100.0f);
    g.RetryStage();
    EXPECT_TRUE(g.isRetry);
    KillDummy(a);
    EXPECT_EQ(g.Coins(), 0);
    EXPECT_FALSE(Visible(a, "Points", "GameEndUI"));
    // The gems arrive between 0.1 and 0.2 seconds after the win: the total is still 10 at the
    // first check and has grown by finalStageGems at the second.
    a.RunSeconds(0.1f);
    EXPECT_EQ(g.Gems(), 10);
    a.RunSeconds(0.1f);
    EXPECT_EQ(g.Gems(), 10 + g.finalStageGems);
    a.RunFrames(1);
    EXPECT_EQ(a.OnDisk("Gems"), 10 + g.finalStageGems);

    // Past the last stage the next one is the last one again, paid as a first win.
    g.PlayNextStage();
    EXPECT_EQ(g.currentStage, last);
    EXPECT_FALSE(g.isRetry);
    KillDummy(a);
    EXPECT_EQ(g.Coins(), g.stages[last].bonus_coins);
}

TEST(GameFlowTest, TheDummyWinsTheStageOnceHoweverOftenItDies) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    int wins = 0;
    // The listener counts how often a win is announced, which the coin total alone could not tell
    // apart from a repeated win that pays nothing.
    a.game().OnGameSuccess.AddListener([&] { ++wins; });
    a.game().StartGame(0);
    // Health below zero is stored as zero. The second call then asks for 0 - 3 on a dummy that is
    // already dead, and must not win the stage again.
    a.dummy().SetHealth(-7.0f);
    EXPECT_EQ(a.dummy().health(), 0.0f);
    a.dummy().SetHealth(a.dummy().health() - 3.0f);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(a.game().Coins(), a.game().stages[0].bonus_coins);
    EXPECT_FALSE(a.dummy().puppetController()->isAlive());
    a.game().PlayNextStage();
    // Starting the next stage brings the puppet back to life, so it can be beaten again.
    EXPECT_TRUE(a.dummy().puppetController()->isAlive());
}

// A starting amount, whether regeneration is on, how long the arena runs and the magic expected at
// the end.
struct MagicCase {
    const char *name;
    float start;
    bool regenerate;
    float seconds;
    float expected;
};

TEST(GameFlowTest, MagicRegeneratesUpToOneAndNoFurther) {
    // Seven seconds giving 0.49 means 0.07 a second. Sixteen seconds would then give 1.12, which
    // is why that row shows the stop at 1. The negative row runs for no time at all, so SetMagic
    // itself must do the clamping, while 1.5 is neither raised nor cut back.
    const MagicCase cases[] = {
        {"from empty for 7 s", 0.0f, true, 7.0f, 0.49f},
        {"refills to exactly one", 0.0f, true, 16.0f, 1.0f},
        {"negative clamps to zero", -0.5f, true, 0.0f, 0.0f},
        {"above one stays above", 1.5f, true, 5.0f, 1.5f},
        {"held while switched off", 0.3f, false, 5.0f, 0.3f},
    };
    for (const MagicCase &c : cases) {
        SCOPED_TRACE(c.name);
        ArenaGame a;
        ASSERT_TRUE(a.started());
        a.game().regenerateMagic = c.regenerate;
        a.game().SetMagic(c.start);
        a.RunSeconds(c.seconds);
        EXPECT_NEAR(a.game().Magic(), c.expected, 0.01f);
    }
}

// The reaction timer counts only in play; at its time-out a reaction of the stage runs, and its end
// restarts the timer.
TEST(GameFlowTest, ReactionsArePacedByPlayTimeOnly) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    Timer &timer = *a.dummy().reactionTimer;
    ActionManager &actions = *a.dummy().actionManager;
    // Ten seconds in the menu must not move the timer, which counts down from `time` and so still
    // holds its full value.
    a.RunSeconds(10.0f);
    EXPECT_FALSE(actions.inExecution);
    EXPECT_NEAR(timer.timer, timer.time, 1e-4f);

    a.game().StartGame(0);
    // Play uses up all but one second of the countdown. The five paused seconds that follow would
    // be more than enough to end it if they counted.
    a.RunSeconds(timer.time - 1.0f);
    a.game().ShowPauseMenu(true);
    a.RunSeconds(5.0f);
    EXPECT_FALSE(actions.inExecution);
    EXPECT_NEAR(timer.timer, 1.0f, 0.05f);
    a.game().ShowPauseMenu(false);
    int finished = 0;
    actions.OnTaskListFinish.AddListener([&] { ++finished; });
    // Of the one second left, 0.9 passes here, so the time-out has not come yet.
    a.RunSeconds(0.9f);
    EXPECT_EQ(finished, 0) << "a tenth of a second of play was still to go";
    a.RunSeconds(8.0f);  // every stage-1 reaction ends within a few seconds
    EXPECT_GE(finished, 1) << "the time-out started a reaction of the stage, and it ended";
    // Eight seconds may be long enough for another reaction to begin, so a paused timer is
    // accepted as long as one is being carried out.
    EXPECT_TRUE(!timer.pause || actions.inExecution) << "its end restarted the timer";
}

TEST(GameFlowTest, AcceptingThePrivacyPolicyIsStored) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.game().AcceptPrivacyPolicy();
    a.RunFrames(1);
    EXPECT_EQ(a.OnDisk("PrivacyPolicy"), 1);
}

// An element counts as moved when it leaves its own index, which cannot happen with fewer than two
// elements. The order is random, hence twenty rounds for each size; with two elements the swap is
// the only valid result. Sorting afterwards shows that nothing was lost or doubled.
TEST(GameFlowTest, ShuffleMovesEveryElementOfTwoOrMore) {
    for (int n = 0; n <= 6; ++n) {
        for (int round = 0; round < 20; ++round) {
            std::vector<int> v(n);
            for (int i = 0; i < n; ++i) v[i] = i;
            GameManager::ShuffleArray(v);
            for (int i = 0; i < n; ++i)
                if (n >= 2) {
                    EXPECT_NE(v[i], i) << "n " << n;
                }
            std::vector<int> sorted = v;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i);
        }
    }
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

// A hand-edited settings file: a total that is no int reads as its default, nothing else is lost.
TEST(GameFlowTest, AHandEditedTotalThatIsNoIntReadsAsItsDefault) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunFrames(2);
    ASSERT_TRUE(WaitUntilWritten(a.settings()));  // the edit comes after the game's own writes
    {
        std::ofstream out(a.dataDir() / "settings.json", std::ios::binary | std::ios::trunc);
        out << R"({ "Coins": "lots", "Gems": 99999999999999, "拳套": 1, "PrivacyPolicy": 1 })";
    }
    a.Restart();
    EXPECT_EQ(a.game().Coins(), 0);
    EXPECT_EQ(a.game().Gems(), 10);
    EXPECT_EQ(a.settings().GetInt("拳套", 0), 1);
    EXPECT_EQ(a.settings().GetInt("PrivacyPolicy", 0), 1);
    EXPECT_EQ(a.log.CountContaining({"\"Coins\"", "not an integer"}), 1);
    EXPECT_EQ(a.log.CountContaining({"\"Gems\"", "outside the int range"}), 1);
    a.RunFrames(1);
    EXPECT_EQ(a.OnDisk("Coins"), 0) << "written back as read";
    EXPECT_EQ(a.OnDisk("Gems"), 10);
    EXPECT_EQ(a.OnDisk("拳套"), 1);
}

}  // namespace
}  // namespace arena
