// The game stays in the player's hands on the real arena: the HUD comes back after every rage however
// it ends and the pause control never leaves play; Escape pauses and resumes; an end screen takes no
// press in its first half second; the coin label never counts backwards; popups stay whole on screen;
// the start screen's loading bar never shows over a stage; development keys need the developer mode.
#include "support/ArenaGame.h"

#include "dummy/Character.h"
#include "dummy/RageBehaviour.h"
#include "game/GameManager.h"
#include "game/POPUPMessagesManager.h"
#include "game/ProgressBar.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

#include <string>

namespace arena {
namespace {

class PlayerGrip : public ::testing::Test {
protected:
    void SetUp() override {
        InputSource::Reset();
        InputSource::SetScreenSize(1920, 1080);
        ASSERT_TRUE(a.started());
    }
    void TearDown() override { InputSource::Reset(); }

    void Click(const char *path) {
        std::string reason;
        ASSERT_TRUE(UiTree::Click(a.scene(), path, reason)) << reason;
    }
    void Play(int stage = 0) {
        Click("MainMenu/Play");
        a.RunFrames(1);
        if (stage != 0) a.game().StartGame(stage);
        a.RunSeconds(0.5f);
    }
    bool Shown(const char *element, const char *category = "GameUI") {
        UiPanels *panels = UiPanels::Find(a.scene());
        return panels && panels->IsVisible(element, category);
    }
    bool HudShown() { return Shown("PanelTop") && Shown("PanelBottom") && Shown("PanelRight") && Shown("PanelLeft"); }
    /// A finger pressing and lifting at the middle of the UI object at `path`, as a player taps it.
    void TapOn(const char *path) {
        SceneObject *o = UiTree::FindByPath(a.scene(), path);
        ASSERT_NE(o, nullptr) << path;
        const Vector2 at = o->GetComponent<RectTransform>()->screenRect().center();
        InputSource::PointerDown(0, at.x, at.y);
        a.RunFrames(1);
        InputSource::PointerUp(0, at.x, at.y);
        a.RunFrames(1);
    }
    void Key(KeyCode key) {
        InputSource::Key(key, true);
        a.RunFrames(1);
        InputSource::Key(key, false);
        a.RunFrames(1);
    }
    /// Seconds until the HUD is up again, at most `limit`.
    float SecondsUntilHud(float limit) {
        float waited = 0.0f;
        while (!HudShown() && waited < limit) {
            EXPECT_TRUE(Shown("PauseControl")) << "the way to the pause menu is there throughout play";
            a.RunFrames(1);
            waited += ArenaGame::kFrame;
        }
        return waited;
    }

    ArenaGame a{3};
};

TEST_F(PlayerGrip, AfterARageTheHudIsBackWithinThreeSecondsHoweverTheRageEnds) {
    Play(9);
    RageBehaviour &rage = *a.scene().FindObjectOfType<RageBehaviour>();
    PuppetBehaviour &balance = *a.dummy().puppet;

    // Played out to its end.
    rage.RageInit();
    a.RunFrames(2);
    EXPECT_FALSE(HudShown()) << "a rage hides the HUD";
    EXPECT_TRUE(Shown("PauseControl"));
    EXPECT_LT(SecondsUntilHud(6.0f), 6.0f);
    EXPECT_FALSE(rage.isRaged);

    // Knocked over mid-rage, again and again, as a player who keeps hitting it does.
    rage.RageInit();
    for (int knock = 0; knock < 3; ++knock) {
        // The rage waits for the dummy to stand, then starts over and hides the HUD again.
        for (int frame = 0; frame < 600 && HudShown(); ++frame) a.RunFrames(1);
        ASSERT_FALSE(HudShown()) << "knock " << knock;
        a.RunSeconds(0.4f);
        balance.SetState(PuppetBehaviour::State::Unpinned);
        EXPECT_LT(SecondsUntilHud(3.0f), 3.0f) << "knock " << knock;
    }
    // Its animation cut off under it (another clip took its layer): the rage never finishes.
    balance.SetState(PuppetBehaviour::State::Normal);
    a.RunSeconds(3.0f);  // the rage it was waiting for plays out first
    ASSERT_TRUE(HudShown());
    rage.RageInit();
    a.RunSeconds(0.3f);
    ASSERT_FALSE(HudShown());
    a.dummy().StopAllAnimations();
    EXPECT_LT(SecondsUntilHud(3.0f), 3.0f);
}

TEST_F(PlayerGrip, EscapePausesPlayAndResumesIt) {
    Play();
    Key(KeyCode::Escape);
    EXPECT_EQ(a.game().state, GameState::pause);
    EXPECT_TRUE(Shown("PauseMenu", "MenuUI"));
    EXPECT_FALSE(Shown("PauseControl"));
    Key(KeyCode::Escape);
    EXPECT_EQ(a.game().state, GameState::play);
    EXPECT_FALSE(Shown("PauseMenu", "MenuUI"));
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(Shown("PauseControl"));
}

TEST_F(PlayerGrip, TheSuccessScreenIgnoresATapInItsFirstHalfSecond) {
    Play();
    a.dummy().SetHealth(0.0f);
    a.RunSeconds(0.2f);
    ASSERT_EQ(a.game().state, GameState::success);
    TapOn("GameSuccessMenu/NextStageButton");  // meant for the falling dummy
    EXPECT_EQ(a.game().state, GameState::success);
    EXPECT_EQ(a.game().currentStage, 0);
    a.RunSeconds(0.4f);
    TapOn("GameSuccessMenu/NextStageButton");
    EXPECT_EQ(a.game().state, GameState::play);
    EXPECT_EQ(a.game().currentStage, 1);
}

TEST_F(PlayerGrip, TheGameOverScreenIgnoresATapInItsFirstHalfSecondAndSaysThePlayerLost) {
    Play();
    a.game().ApplyDamage(200.0f);
    a.RunSeconds(0.1f);
    ASSERT_EQ(a.game().state, GameState::game_over);
    TapOn("GameOverMenu/Retry");
    EXPECT_EQ(a.game().state, GameState::game_over);
    bool saysLost = false;
    for (Text *t : UiTree::FindByPath(a.scene(), "GameOverMenu")->GetComponentsInChildren<Text>())
        saysLost = saysLost || t->text.find("输了") != std::string::npos;
    EXPECT_TRUE(saysLost);
    a.RunSeconds(0.5f);
    TapOn("GameOverMenu/Retry");
    EXPECT_EQ(a.game().state, GameState::play);
}

TEST_F(PlayerGrip, TheCoinLabelNeverCountsBackwardsThroughAWinWithHitsPaying) {
    Play();
    Text &label = *a.game().guiCoins;
    a.game().SetCoins(21);
    a.RunFrames(1);
    a.dummy().SetHealth(0.0f);  // the win pays its bonus with flying coins
    int shown = std::stoi(label.text);
    for (int frame = 0; frame < 180; ++frame) {
        if (frame % 20 == 5) {  // a thrown item still paying, as a hit pays
            a.game().SetCoins(a.game().Coins() + 1);
            a.game().UpdateCurrencyLabels();
        }
        a.RunFrames(1);
        const int now = std::stoi(label.text);
        ASSERT_GE(now, shown) << "frame " << frame;
        shown = now;
    }
    EXPECT_EQ(shown, a.game().Coins()) << "settled on the total";
}

TEST_F(PlayerGrip, APopupShownAtTheScreensEdgeStaysWholeOnScreen) {
    Play();
    POPUPMessagesManager &popups = *POPUPMessagesManager::instance;
    for (const Vector3 at : {Vector3(1915.0f, 540.0f, 0.0f), Vector3(4.0f, 1076.0f, 0.0f), Vector3(960.0f, 2.0f, 0.0f)}) {
        SceneObject *popup = popups.ShowPopupMessage("NotEnoughMagic", panel_type::overlay_all, at);
        ASSERT_NE(popup, nullptr);
        const UiRect r = popup->GetComponent<RectTransform>()->screenRect();
        EXPECT_GE(r.xMin(), 0.0f);
        EXPECT_GE(r.yMin(), 0.0f);
        EXPECT_LE(r.xMax(), 1920.0f);
        EXPECT_LE(r.yMax(), 1080.0f);
    }
}

TEST_F(PlayerGrip, TheLoadingBarGoesWithTheStartScreenEvenWhenPlayBeginsAtOnce) {
    ProgressBar &bar = *a.scene().FindObjectOfType<ProgressBar>();
    const Ref<Image> body = bar.bar_body;
    ASSERT_TRUE(body->gameObject().activeInHierarchy()) << "loading at the start";
    Click("MainMenu/Play");
    a.RunSeconds(0.3f);
    EXPECT_FALSE(body && body->gameObject().activeInHierarchy()) << "no bar over the health and magic bars";
}

TEST_F(PlayerGrip, DevelopmentKeysDoNothingOutsideTheDeveloperMode) {
    Play();
    a.RunSeconds(1.0f);
    const Vector3 before = a.dummy().CharacterModel->position();
    Key(KeyCode::A);
    Key(KeyCode::D);
    a.RunSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(a.dummy().CharacterModel->position(), before), 0.05f);

    a.game().testMode = true;
    Key(KeyCode::D);
    a.RunSeconds(0.3f);
    EXPECT_GT(a.dummy().CharacterModel->position().x - before.x, 0.3f) << "the developer's kick";
}

}  // namespace
}  // namespace arena
