// The player's settings: read back from the file a launch finds, each key on its own, and remembered
// across launches of the real arena through its settings screen.
#include "game/GameSettings.h"

#include "game/GameManager.h"
#include "game/SettingsMenu.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace arena {
namespace {

using Key = GameSettings::Key;

// Every setting away from its default, so a key that fell back shows.
const std::map<std::string, int> kChosen = {
    {"EffectsVolume", 40}, {"MusicVolume", 20}, {"CameraShake", 0}, {"ScreenSplats", 0},
    {"Shadows", 0},        {"ResolutionScale", 75}, {"DamageNumbers", 0}};

struct Damage {
    const char *name;
    const char *key;
    const char *json;  // the value as the file holds it
    int reads;         // what the game reads for that key
};

const Damage kDamages[] = {
    {"TextVolume", "EffectsVolume", "\"loud\"", 100},
    {"FractionVolume", "MusicVolume", "55.5", 60},
    {"VolumeAboveRange", "EffectsVolume", "250", 100},
    {"VolumeBelowRange", "MusicVolume", "-30", 0},
    {"SwitchAboveRange", "CameraShake", "7", 1},
    {"SwitchAsList", "Shadows", "[1]", 1},
    {"SwitchAsNull", "ScreenSplats", "null", 1},
    {"ScaleBelowRange", "ResolutionScale", "10", 50},
    {"ScaleHuge", "ResolutionScale", "99999999999", 100},
    {"SwitchAsBool", "DamageNumbers", "false", 1},
};

class DamagedKey : public ::testing::TestWithParam<Damage> {
protected:
    TempDir dir{"game-settings"};
};

TEST_P(DamagedKey, ReadsAsDefaultOrClampedAndTheOtherKeysKeepTheirValues) {
    const Damage &d = GetParam();
    {
        std::ofstream file(dir / "settings.json");
        file << "{\n";
        bool first = true;
        for (const auto &[key, value] : kChosen) {
            file << (first ? "" : ",\n") << "  \"" << key << "\": " << (key == d.key ? d.json : std::to_string(value));
            first = false;
        }
        file << ",\n  \"Coins\": 321\n}\n";
    }
    StoredSettings store(dir.path());
    store.Load();
    StoredSettings::SetCurrent(&store);
    for (const GameSettings::Info &info : GameSettings::kSettings) {
        SCOPED_TRACE(std::string(info.name));
        const int expected = info.name == d.key ? d.reads : kChosen.at(std::string(info.name));
        EXPECT_EQ(GameSettings::Get(info.key), expected);
    }
    EXPECT_EQ(store.GetInt("Coins", -1), 321) << "a damaged setting costs no other key";
    StoredSettings::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Keys, DamagedKey, ::testing::ValuesIn(kDamages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GameSettingsTest, StepsStopAtTheEndsAndSwitchesFlip) {
    TempDir dir{"game-settings-steps"};
    StoredSettings store(dir.path());
    StoredSettings::SetCurrent(&store);
    for (int i = 0; i < 3; ++i) GameSettings::Step(Key::EffectsVolume, +1);
    EXPECT_EQ(GameSettings::Get(Key::EffectsVolume), 100);
    for (int i = 0; i < 12; ++i) GameSettings::Step(Key::EffectsVolume, -1);
    EXPECT_EQ(GameSettings::Get(Key::EffectsVolume), 0);
    EXPECT_FLOAT_EQ(AudioMix::effectsVolume, 0.0f) << "a change reaches the mix at once";
    GameSettings::Step(Key::ResolutionScale, -1);
    GameSettings::Step(Key::ResolutionScale, -1);
    GameSettings::Step(Key::ResolutionScale, -1);
    EXPECT_EQ(GameSettings::Get(Key::ResolutionScale), 50);
    GameSettings::Step(Key::CameraShake, +1);
    EXPECT_FALSE(GameSettings::On(Key::CameraShake));
    EXPECT_FALSE(Tweens::cameraShakes);
    GameSettings::Step(Key::CameraShake, -1);
    EXPECT_TRUE(Tweens::cameraShakes);
    GameSettings::Set(Key::MusicVolume, 500);
    EXPECT_EQ(store.GetInt("MusicVolume", -1), 100) << "what is stored is clamped too";
    StoredSettings::SetCurrent(nullptr);
    AudioMix::Reset();
}

std::string ShownValue(ArenaGame &a, const char *key) {
    const Text &text = a.At<Text>(std::string("/Canvas/SettingsMenu/Card/Rows/") + key + "/Value");
    return text.text;
}

void Click(ArenaGame &a, const std::string &path) {
    std::string why;
    ASSERT_TRUE(UiTree::Click(a.scene(), path, why)) << path << ": " << why;
    a.RunFrames(2);
}

TEST(SettingsScreen, ChangesMadeOnItAreThereAfterARestart) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunSeconds(0.5f);
    Click(a, "MainMenu/Settings");
    ASSERT_TRUE(SettingsMenu::instance && SettingsMenu::instance->IsOpen());
    const std::string rows = "SettingsMenu/Card/Rows/";
    Click(a, rows + "EffectsVolume/Lower");
    Click(a, rows + "EffectsVolume/Lower");
    Click(a, rows + "MusicVolume/Raise");  // from its default of 60
    Click(a, rows + "Shadows/Flip");
    Click(a, rows + "ResolutionScale/Lower");
    Click(a, rows + "DamageNumbers/Flip");
    EXPECT_EQ(ShownValue(a, "EffectsVolume"), "80%");
    EXPECT_EQ(ShownValue(a, "Shadows"), "关");
    Click(a, "SettingsMenu/Done");
    a.Restart();
    ASSERT_TRUE(a.started());
    a.RunSeconds(0.5f);
    EXPECT_EQ(GameSettings::Get(Key::EffectsVolume), 80);
    EXPECT_EQ(GameSettings::Get(Key::MusicVolume), 70);
    EXPECT_FALSE(GameSettings::On(Key::Shadows));
    EXPECT_EQ(GameSettings::Get(Key::ResolutionScale), 75);
    EXPECT_FALSE(GameSettings::On(Key::DamageNumbers));
    EXPECT_TRUE(GameSettings::On(Key::CameraShake)) << "untouched keys keep their defaults";
    EXPECT_FLOAT_EQ(AudioMix::effectsVolume, 0.8f) << "the new launch applies them";
    EXPECT_FLOAT_EQ(AudioMix::musicVolume, 0.7f);
    Click(a, "MainMenu/Settings");
    EXPECT_EQ(ShownValue(a, "EffectsVolume"), "80%");
    EXPECT_EQ(ShownValue(a, "ResolutionScale"), "75%");
    EXPECT_EQ(ShownValue(a, "DamageNumbers"), "关");
    EXPECT_EQ(a.OnDisk("EffectsVolume"), 80);
    AudioMix::Reset();
}

TEST(SettingsScreen, ClosesBackToThePauseMenuItCameFromAndEscapeClosesIt) {
    ArenaGame a;
    ASSERT_TRUE(a.started());
    a.RunSeconds(0.5f);
    a.game().StartGame(0);
    a.RunSeconds(0.5f);
    a.game().ShowPauseMenu(true);
    a.RunSeconds(0.3f);
    Click(a, "PauseMenu/Settings");
    UiPanels *panels = UiPanels::Find(a.scene());
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->IsVisible("SettingsMenu", "MenuUI"));
    EXPECT_FALSE(panels->IsVisible("PauseMenu", "MenuUI"));
    InputSource::Key(KeyCode::Escape, true);
    a.RunFrames(1);
    InputSource::Key(KeyCode::Escape, false);
    a.RunFrames(2);
    EXPECT_FALSE(panels->IsVisible("SettingsMenu", "MenuUI"));
    EXPECT_TRUE(panels->IsVisible("PauseMenu", "MenuUI")) << "Escape goes back one screen, not out of the pause";
    EXPECT_EQ(a.game().state, GameState::pause);
}

}  // namespace
}  // namespace arena
