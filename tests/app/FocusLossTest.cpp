// The window losing focus on the real arena: play pauses behind the pause menu, nothing else moves, and
// the stored settings are on disk before another frame runs.
#include "app/FocusLoss.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/UiPanels.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <functional>

namespace arena {
namespace {

bool Visible(ArenaGame &a, const char *name, const char *category) {
    UiPanels *panels = UiPanels::Find(a.scene());
    return panels && panels->IsVisible(name, category);
}

TEST(FocusLoss, PlayPausesBehindThePauseMenuAndResumesFromIt) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.game().StartGame(0);
    a.RunSeconds(0.5f);
    ASSERT_EQ(a.game().state, GameState::play);

    OnFocusLost(a.scene(), a.settings());
    a.RunSeconds(0.5f);
    EXPECT_EQ(a.game().state, GameState::pause);
    EXPECT_TRUE(Visible(a, "PauseMenu", "MenuUI"));
    EXPECT_FALSE(Visible(a, "PanelTop", "GameUI")) << "the pause menu hides the play controls, as the button does";

    a.RunSeconds(2.0f);
    EXPECT_EQ(a.game().state, GameState::pause) << "nothing but the player resumes";

    a.game().ShowPauseMenu(false);  // the pause menu's own resume button
    a.RunSeconds(0.5f);
    EXPECT_EQ(a.game().state, GameState::play);
    EXPECT_FALSE(Visible(a, "PauseMenu", "MenuUI"));
}

TEST(FocusLoss, OutsidePlayTheScreenStaysAsItIs) {
    struct Case {
        const char *what;
        std::function<void(ArenaGame &)> enter;
        GameState state;
        const char *menu;  // the "MenuUI" element on screen
    };
    const Case cases[] = {
        {"main menu", [](ArenaGame &) {}, GameState::menu, "MainMenu"},
        {"spell menu", [](ArenaGame &g) { g.game().StartGame(0); g.game().ShowSpellMenu(true); }, GameState::pause, "MagicSpellsMenu"},
        {"lost", [](ArenaGame &g) { g.game().StartGame(0); g.game().ApplyDamage(100.0f); }, GameState::game_over, "GameOverMenu"},
        {"won", [](ArenaGame &g) { g.game().StartGame(0); g.dummy().SetHealth(0.0f); }, GameState::success, "GameSuccessMenu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ArenaGame a;
        ASSERT_TRUE(a.started());
        c.enter(a);
        a.RunSeconds(0.5f);
        ASSERT_EQ(a.game().state, c.state);
        OnFocusLost(a.scene(), a.settings());
        a.RunSeconds(0.5f);
        EXPECT_EQ(a.game().state, c.state);
        EXPECT_TRUE(Visible(a, c.menu, "MenuUI"));
        EXPECT_FALSE(Visible(a, "PauseMenu", "MenuUI"));
    }
}

TEST(FocusLoss, TheStoredSettingsAreWrittenAtOnce) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.settings().SetInt("focus-probe", 41);
    ASSERT_TRUE(a.settings().IsDirty());  // the writer would take up to its bound; focus loss does not wait for it
    OnFocusLost(a.scene(), a.settings());
    EXPECT_FALSE(a.settings().IsDirty());
    EXPECT_EQ(a.OnDisk("focus-probe"), 41);
}

}  // namespace
}  // namespace arena
