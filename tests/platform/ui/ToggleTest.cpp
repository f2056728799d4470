// Toggles on their own and in groups: at most one on, the checkmark, and the order of events.
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

/// Three toggles in a row (Low, Mid, High) sharing a group, each with a checkmark child; every change
/// is written down as "Name:on" / "Name:off".
class UiToggle : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        group = &Rect("Quality", {0, 0}, {900, 100}).gameObject().AddComponent<ToggleGroup>();
        const char *names[] = {"Low", "Mid", "High"};
        for (int i = 0; i < 3; ++i) toggles[i] = &MakeToggle(names[i], i, group);
        Frames(1);
    }
    Toggle &MakeToggle(const std::string &name, int slot, ToggleGroup *g) {
        SceneObject &o = Panel(name, {slot * 300.0f, 0}, {200, 100}, &group->gameObject()).gameObject();
        Toggle &t = o.AddComponent<Toggle>();
        t.graphic = &Panel(name + "Check", {50, 25}, {50, 50}, &o);
        t.onValueChanged.AddListener([this, name](bool on) { seen.push_back(name + (on ? ":on" : ":off")); });
        // Joining a group happens on enable; these were enabled before their group was set.
        t.SetGroup(g);
        return t;
    }
    Vector2 Centre(int slot) const { return {slot * 300.0f + 100.0f, 50.0f}; }
    std::vector<bool> States() const { return {toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}; }

    ToggleGroup *group = nullptr;
    Toggle *toggles[3] = {};
    std::vector<std::string> seen;
};

TEST_F(UiToggle, ClickingOneTurnsTheOtherOffFirst) {
    Tap(Centre(0));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    Tap(Centre(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Low:on", "Low:off", "High:on"}));
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
}

TEST_F(UiToggle, TheOneThatIsOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    Tap(Centre(1));
    seen.clear();
    Tap(Centre(1));
    EXPECT_TRUE(toggles[1]->isOn());
    toggles[1]->SetIsOn(false);  // code follows the same rule
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(seen.empty());

    group->allowSwitchOff = true;
    Tap(Centre(1));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Mid:off"}));
}

TEST_F(UiToggle, CheckmarkShowsOnlyWhileOn) {
    auto checkShown = [&](int i) { return toggles[i]->graphic->enabled(); };
    EXPECT_FALSE(checkShown(0));
    Tap(Centre(0));
    EXPECT_TRUE(checkShown(0));
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(checkShown(0));
    EXPECT_TRUE(checkShown(2));
    EXPECT_EQ(seen, (std::vector<std::string>{"Low:on"}));  // quiet changes stay quiet, the group's too
}

TEST_F(UiToggle, JoiningAlreadyOnWhileAnotherIsOnSwitchesTheNewcomerOff) {
    Tap(Centre(0));
    Toggle &extra = Panel("Extra", {0, 200}, {100, 100}).gameObject().AddComponent<Toggle>();
    extra.SetIsOnWithoutNotify(true);
    extra.SetGroup(group);
    EXPECT_FALSE(extra.isOn());
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(group->memberCount(), 4);
}

TEST_F(UiToggle, ADisabledMemberLeavesTheGroup) {
    Tap(Centre(0));
    toggles[0]->gameObject().SetActive(false);
    EXPECT_EQ(group->memberCount(), 2);
    Tap(Centre(1));
    EXPECT_TRUE(toggles[0]->isOn());  // not in the group while away
    toggles[0]->gameObject().SetActive(true);
    EXPECT_FALSE(toggles[0]->isOn());  // back, second one on: the newcomer gives way
    EXPECT_TRUE(toggles[1]->isOn());
}

TEST_F(UiToggle, WithoutAGroupAClickFlipsIt) {
    toggles[0]->SetGroup(nullptr);
    Tap(Centre(0));
    Tap(Centre(1));
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false}));
    Tap(Centre(0));
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace arena
