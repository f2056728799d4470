// Progress through the campaign on the real arena: 开始 continues at the furthest stage reached, the
// menu offers every stage reached, the last win closes the campaign with its totals; and free play,
// where nothing dies, nothing strikes back and nothing is paid.
#include "dummy/ActionManager.h"
#include "dummy/Character.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

void Click(ArenaGame &a, const std::string &path) {
    std::string why;
    ASSERT_TRUE(UiTree::Click(a.scene(), path, why)) << path << ": " << why;
    a.RunFrames(2);
}

void Win(ArenaGame &a) {
    a.dummy().SetHealth(0.0f);
    a.RunSeconds(1.5f);
    ASSERT_EQ(a.game().state, GameState::success);
}

std::vector<int> OfferedStages(ArenaGame &a) {
    std::vector<int> shown;
    for (int i = 1; i <= static_cast<int>(a.game().stages.size()); ++i)
        if (SceneObject *button = a.scene().Find("Canvas/MainMenu/StageSelect/Stage" + std::to_string(i)))
            if (button->activeInHierarchy()) shown.push_back(i);
    return shown;
}

TEST(Progress, PlayContinuesAtTheFurthestStageAfterARestartAndTheMenuOffersEachOneReached) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunSeconds(0.5f);
    EXPECT_EQ(OfferedStages(a), std::vector<int>{1}) << "a first launch offers the first stage only";
    Click(a, "MainMenu/Play");
    EXPECT_EQ(a.game().currentStage, 0);
    Win(a);
    a.game().PlayNextStage();
    a.RunSeconds(0.5f);
    Win(a);
    EXPECT_EQ(a.settings().GetInt(GameManager::kHighestStageKey, -1), 2);
    a.game().GoToMenu();
    a.RunSeconds(0.5f);
    EXPECT_EQ(OfferedStages(a), (std::vector<int>{1, 2, 3}));

    a.Restart();
    ASSERT_TRUE(a.started());
    a.RunSeconds(0.5f);
    EXPECT_EQ(OfferedStages(a), (std::vector<int>{1, 2, 3}));
    Click(a, "MainMenu/Play");
    EXPECT_EQ(a.game().currentStage, 2) << "开始 goes on where the player got to";
    EXPECT_EQ(a.game().state, GameState::play);
    a.game().GoToMenu();
    a.RunSeconds(0.5f);
    Click(a, "MainMenu/StageSelect/Stage2");
    EXPECT_EQ(a.game().currentStage, 1) << "an earlier stage from the list";
    EXPECT_EQ(a.game().state, GameState::play);
    UiPanels *panels = UiPanels::Find(a.scene());
    EXPECT_FALSE(panels->IsVisible("MainMenu", "MenuUI"));
}

TEST(Progress, AStoredMarkPastTheLastStageStartsTheLastOne) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.settings().SetInt(GameManager::kHighestStageKey, 99);
    a.game().ContinueGame();
    EXPECT_EQ(a.game().currentStage, static_cast<int>(a.game().stages.size()) - 1);
    a.settings().SetInt(GameManager::kHighestStageKey, -4);
    a.game().GoToMenu();
    a.game().ContinueGame();
    EXPECT_EQ(a.game().currentStage, 0);
}

TEST(Progress, TheLastStagesWinSaysTheCampaignIsDoneWithTheTotalsItPaid) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunSeconds(0.5f);
    const int last = static_cast<int>(a.game().stages.size()) - 1;
    a.game().StartGame(last - 1);
    a.RunSeconds(0.5f);
    Win(a);
    ASSERT_TRUE(a.game().campaignDone);
    const Text &done = *a.game().campaignDone.Get();
    EXPECT_FALSE(done.gameObject().activeSelf()) << "not before the last stage";
    a.game().PlayNextStage();
    a.RunSeconds(0.5f);
    Win(a);
    ASSERT_TRUE(done.gameObject().activeInHierarchy());
    const int coins = a.game().stages[last - 1].bonus_coins + a.game().stages[last].bonus_coins;
    const std::string expected = "全部阶段完成！累计获得 " + std::to_string(coins) + " 金币、" +
                                 std::to_string(a.game().finalStageGems) + " 宝石";
    EXPECT_EQ(done.text, expected);
    a.game().GoToMenu();
    a.RunSeconds(0.5f);
    EXPECT_FALSE(done.gameObject().activeSelf());
}

// ---- free play ----

TEST(Sandbox, TheDummyRefillsNeverStrikesBackAndNothingIsPaid) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunSeconds(0.5f);
    const int coins = a.game().Coins(), gems = a.game().Gems();
    Click(a, "MainMenu/Sandbox");
    ASSERT_EQ(a.game().state, GameState::play);
    ASSERT_TRUE(a.game().sandbox);
    UiPanels *panels = UiPanels::Find(a.scene());
    EXPECT_TRUE(panels->IsVisible("SandboxBadge", "GameUI"));
    const float full = a.game().stages[a.game().currentStage].dummy_health;

    for (int hit = 0; hit < 5; ++hit) {
        a.dummy().ApplyDamage(full * 0.6f);
        a.game().AddCoins(25);  // what a hit pays in a stage
        a.RunSeconds(0.3f);
    }
    EXPECT_EQ(a.game().state, GameState::play) << "no win in free play";
    EXPECT_GT(a.dummy().health(), 0.0f);
    EXPECT_LE(a.dummy().health(), full);
    EXPECT_EQ(a.game().Coins(), coins);
    EXPECT_EQ(a.settings().GetInt("Coins", -1), coins) << "nothing reaches the stored total either";

    a.game().ApplyDamage(500.0f);
    a.RunFrames(2);
    EXPECT_EQ(a.game().state, GameState::play) << "the player is not hurt";
    EXPECT_FLOAT_EQ(a.game().PlayerHealth(), GameManager::kFullPlayerHealth);

    a.game().SetMagic(0.1f);
    a.RunFrames(2);
    EXPECT_FLOAT_EQ(a.game().Magic(), 1.0f) << "every item usable: spells never run dry";

    a.dummy().CheckStage();
    a.dummy().AddRagePoints(1000.0f);
    a.RunFrames(2);
    EXPECT_FALSE(a.dummy().actionManager->inExecution) << "no reaction starts";
    EXPECT_FLOAT_EQ(a.dummy().RageLevel, 0.0f);

    a.game().GoToMenu();
    a.RunSeconds(0.5f);
    EXPECT_FALSE(a.game().sandbox);
    EXPECT_EQ(a.game().Gems(), gems);
    a.game().StartGame(0);
    a.game().AddCoins(25);
    EXPECT_EQ(a.game().Coins(), coins + 25) << "a stage pays again";
}

}  // namespace
}  // namespace arena
