// Which element a point hits, top first, and which presses count as the UI's for the gesture system.
#include "platform/ui/UiTree.h"

#include "platform/input/TouchGestures.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace arena {
namespace {

/// Two overlapping buttons, Back (first) and Front (later sibling), and a child badge of Back that
/// reaches into Front: Back 100..300, Front 200..400, Badge 250..350 (x), all y 100..200.
class UiHitTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        back = &MakeButton("Back", {100, 100}, {200, 100});
        front = &MakeButton("Front", {200, 100}, {200, 100});
        badge = &Panel("Badge", {150, 0}, {100, 100}, &back->gameObject());
    }
    std::string HitName(Vector2 p) {
        const UiHit hit = UiTree::Raycast(scene(), p);
        return hit ? hit.graphic->gameObject().name : "";
    }

    Button *back = nullptr;
    Button *front = nullptr;
    Image *badge = nullptr;
};

TEST_F(UiHitTest, LaterSiblingsAndTheirSubtreesLieAbove) {
    EXPECT_EQ(HitName({150, 150}), "Back");
    EXPECT_EQ(HitName({225, 150}), "Front");   // over Back, under nothing else
    EXPECT_EQ(HitName({275, 150}), "Front");   // Back's child is drawn before Back's later sibling
    EXPECT_EQ(HitName({375, 150}), "Front");
    EXPECT_EQ(HitName({450, 150}), "");
    EXPECT_EQ(HitName({150, 200}), "");        // top edge is outside
    EXPECT_EQ(HitName({100, 100}), "Back");    // bottom-left edge is inside

    // A child lies above its own parent.
    front->gameObject().SetActive(false);
    EXPECT_EQ(HitName({275, 150}), "Badge");
    EXPECT_EQ(UiTree::Raycast(scene(), {275, 150}).control, back);  // the badge is part of the Back button
}

struct CoverCase {
    const char *name;
    std::function<void(Button &front)> change;
    const char *hit;  // at (225, 150), where Front covers Back
    bool uiPress;                           // the gesture system's question
};
void PrintTo(const CoverCase &c, std::ostream *os) { *os << c.name; }

class UiHitTestCover : public UiHitTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(UiHitTestCover, WhatCoversBack) {
    const CoverCase &c = GetParam();
    c.change(*front);
    EXPECT_EQ(HitName({225, 150}), c.hit);
    EXPECT_EQ(UiTree::HitsInteractable(scene(), {225, 150}), c.uiPress);
}

CanvasGroup &GroupOn(Button &b) { return b.gameObject().AddComponent<CanvasGroup>(); }

INSTANTIATE_TEST_SUITE_P(
    Ui, UiHitTestCover,
    ::testing::Values(
        CoverCase{"AsBuilt", [](Button &) {}, "Front", true},
        CoverCase{"FrontInactive", [](Button &f) { f.gameObject().SetActive(false); }, "Back", true},
        CoverCase{"FrontFadedOut", [](Button &f) { GroupOn(f).alpha = 0.0f; }, "Back", true},
        CoverCase{"FrontBarelyVisibleStillCovers", [](Button &f) { GroupOn(f).alpha = 0.05f; }, "Front", true},
        CoverCase{"FrontLetsPressesThrough", [](Button &f) { GroupOn(f).blocksRaycasts = false; }, "Back", true},
        CoverCase{"FrontImageNoRaycastTarget",
                  [](Button &f) { f.GetComponent<Image>()->raycastTarget = false; }, "Back", true},
        CoverCase{"FrontImageDisabled",
                  [](Button &f) { f.GetComponent<Image>()->SetEnabled(false); }, "Back", true},
        // Covered by a locked group: the press is stopped there and is no UI press.
        CoverCase{"FrontGroupNotInteractable", [](Button &f) { GroupOn(f).interactable = false; }, "Front", false},
        CoverCase{"FrontNotInteractable", [](Button &f) { f.interactable = false; }, "Front", false},
        // A disabled button is plain art: its image still covers, but nothing there takes the press.
        CoverCase{"FrontButtonDisabled", [](Button &f) { f.SetEnabled(false); }, "Front", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UiHitTest, HigherSortingOrderCanvasIsAboveWhateverTheSceneOrder) {
    SceneObject &overlayObject = world.Create("Overlay");
    Canvas &overlay = overlayObject.AddComponent<Canvas>();
    SceneObject &cover = world.Create("Cover", &overlayObject);
    RectTransform &rt = cover.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vector2::zero;
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {260, 300};
    cover.AddComponent<Image>();

    EXPECT_EQ(HitName({150, 150}), "Cover");  // later canvas, same order: above
    overlay.sortingOrder = -1;
    EXPECT_EQ(HitName({150, 150}), "Back");
    EXPECT_EQ(HitName({50, 150}), "Cover");   // nothing of Menu there
    canvas->sortingOrder = -2;
    EXPECT_EQ(HitName({150, 150}), "Cover");
}

TEST_F(UiHitTest, LabelsDoNotStealPressesFromTheirButton) {
    SceneObject &label = Rect("Label", {0, 0}, {200, 100}, &front->gameObject()).gameObject();
    label.AddComponent<Text>().text = "开始";
    EXPECT_EQ(HitName({350, 150}), "Front");
    label.GetComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(HitName({350, 150}), "Label");
    EXPECT_EQ(UiTree::Raycast(scene(), {350, 150}).control, front);
}

TEST_F(UiHitTest, PlainArtOverTheArenaIsNoUiPress) {
    Panel("Banner", {1000, 800}, {400, 100});
    EXPECT_EQ(HitName({1100, 850}), "Banner");
    EXPECT_FALSE(UiTree::HitsInteractable(scene(), {1100, 850}));
}

TEST_F(UiHitTest, TheGestureSystemAsksTheHitTest) {
    std::vector<std::string> seen;
    TouchGestures &g = TouchGestures::Of(scene());
    g.onUiPointerDown.AddListener([&](const Finger &) { seen.push_back("ui"); });
    g.onFingerDown.AddListener([&](const Finger &) { seen.push_back("game"); });
    front->interactable = false;

    Tap({150, 150});   // Back
    Tap({350, 150});   // Front, locked
    Tap({900, 900});   // the arena
    EXPECT_EQ(seen, (std::vector<std::string>{"ui", "game", "game"}));
}

}  // namespace
}  // namespace arena
