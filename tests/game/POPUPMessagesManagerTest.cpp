// Popups from named templates: where they are placed, how they leave, and that a template shows once.
#include "game/POPUPMessagesManager.h"

#include "game/POPUPMessage.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace arena {
namespace {

/// A canvas with the two panels, a manager and popup templates built as scene data would build them.
class POPUPMessagesManagerTest : public UiFixture {
protected:
    // Builds the world each test starts from: both panels, then the manager pointed at them, then
    // the two templates, and one frame at the end. The popup requests come later, from the tests
    // themselves.
    void SetUp() override {
        UiFixture::SetUp();
        SetScreen(1920, 1080);  // one screen px per canvas unit
        overlay = &Rect("Overlay", {0, 0}, {1920, 1080});
        game = &Rect("GamePanel", {800, 800}, {400, 200});
        game->pivot = {0.5f, 0.5f};  // centred on (800, 800), so its own position is away from its corner
        manager = &world.CreateWith<POPUPMessagesManager>("Messages");
        manager->messagesPanelOverlay = &overlay->transform();
        manager->messagesPanelGame = &game->transform();
        // One template per way of leaving, so a test picks rising or fading by the name it asks
        // for.
        manager->messages = {Popup("Stage", message_type::move_up), Popup("NotEnoughMagic", message_type::fade_out)};
        // The instance test reads the static pointer without running a frame first, so the manager
        // must have claimed it by the end of this one.
        Frames(1);
    }
    void TearDown() override {
        // The pointer is static and the first manager to claim it keeps it, so a stale value left
        // here could stop the next test's manager from claiming it.
        POPUPMessagesManager::instance = nullptr;
        UiFixture::TearDown();
    }

    /// A template kept disabled, as scene data may, with a label child the caller fills.
    Template Popup(const std::string &name, message_type type) {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype(name, nullptr);
        RectTransform &rect = proto.AddComponent<RectTransform>();
        rect.sizeDelta = {300, 80};
        rect.anchoredPosition = {-123, 456};  // wherever the designer left it; placing overrides it
        proto.AddComponent<CanvasGroup>();
        POPUPMessage &popup = proto.AddComponent<POPUPMessage>();
        popup.msgType = type;
        popup.SetEnabled(false);
        SceneObject &labels = SceneBuilder(scene()).CreatePrototype("Labels", &proto.transform());
        labels.AddComponent<RectTransform>();
        SceneObject &label = SceneBuilder(scene()).CreatePrototype("StageLabel", &labels.transform());
        label.AddComponent<RectTransform>();
        label.AddComponent<Text>().text = "Stage";
        return Template{"popups/" + name, Ref<SceneObject>(proto)};
    }

    // Gives the screen point of the pivot, whatever the rect's size. With a pivot of (0.5, 0.5), a
    // 300 by 80 rect whose corner is at (650, 760) yields (800, 800).
    static Vector2 PivotOnScreen(const SceneObject &o) {
        const RectTransform &rt = *o.GetComponent<RectTransform>();
        const UiRect r = rt.screenRect();
        return r.min() + Vector2::Scale(r.size(), rt.pivot);
    }

    RectTransform *overlay = nullptr;
    RectTransform *game = nullptr;
    POPUPMessagesManager *manager = nullptr;
};

// Asks for (5, 5) but expects (800, 800), the panel's pivot point, so a position that leaked
// through for this panel type would be far outside the tolerance.
TEST_F(POPUPMessagesManagerTest, InGamePopupSitsOnTheGamePanelWhateverPosSays) {
    SceneObject *popup = manager->ShowPopupMessage("Stage", panel_type::in_game, {5, 5, 0});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "Stage(Clone)");
    EXPECT_EQ(popup->transform().parent(), &game->transform());
    EXPECT_EQ(popup->transform().localScale(), Vector3::one);
    EXPECT_TRUE(popup->GetComponent<POPUPMessage>()->enabled());
    const Vector2 at = PivotOnScreen(*popup);
    EXPECT_NEAR(at.x, 800.0f, 1e-3f);
    EXPECT_NEAR(at.y, 800.0f, 1e-3f);

    // The caller fills the label through the returned object.
    SceneObject *label = popup->transform().Find("Labels/StageLabel")
                             ? &popup->transform().Find("Labels/StageLabel")->gameObject()
                             : nullptr;
    ASSERT_NE(label, nullptr);
    label->GetComponent<Text>()->text = "第 3 关";
    // A frame runs between writing and reading, so a popup that reset its own label on update
    // would be caught.
    Frames(1);
    EXPECT_EQ(label->GetComponent<Text>()->text, "第 3 关");
}

// The position is taken as a screen point here. The template's own (-123, 456) must not shift it.
TEST_F(POPUPMessagesManagerTest, OverlayPopupSitsExactlyAtPos) {
    SceneObject *popup = manager->ShowPopupMessage("NotEnoughMagic", panel_type::overlay_all, {321, 654, 0});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().parent(), &overlay->transform());
    const Vector2 at = PivotOnScreen(*popup);
    EXPECT_NEAR(at.x, 321.0f, 1e-3f);
    EXPECT_NEAR(at.y, 654.0f, 1e-3f);
}

// Samples one life at 0.7, 1.4 and 1.6 s. The rise stays within 50 units, and the popup must
// disappear between the last two samples.
TEST_F(POPUPMessagesManagerTest, RisingPopupClimbsFiftyThenGoes) {
    SceneObject *popup = manager->ShowPopupMessage("Stage", panel_type::in_game, {});
    ASSERT_NE(popup, nullptr);
    // Turns false once the object is destroyed. The component pointers below are raw, so each
    // later read of them comes after an assertion on this reference.
    Ref<SceneObject> alive(popup);
    RectTransform *rect = popup->GetComponent<RectTransform>();
    const float startY = rect->anchoredPosition.y;
    world.RunSeconds(0.7f);
    ASSERT_TRUE(alive);
    // The limits are wide on purpose: at 0.7 s the popup must be visibly on its way but not
    // finished, without tying the test to one easing curve.
    EXPECT_GT(rect->anchoredPosition.y, startY + 10.0f);
    EXPECT_LT(rect->anchoredPosition.y, startY + 50.0f);
    world.RunSeconds(0.7f);  // 1.4 s in: nearly there, still shown
    ASSERT_TRUE(alive);
    EXPECT_GT(rect->anchoredPosition.y, startY + 45.0f);
    EXPECT_LE(rect->anchoredPosition.y, startY + 50.0f + 1e-3f);
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha, 1.0f);
    world.RunSeconds(0.2f);
    EXPECT_FALSE(alive);
}

// Samples at 0.9, 2.0, 2.85 and 3.15 s. One second of hold plus two of fade ends at 3 s, between
// the last two samples.
TEST_F(POPUPMessagesManagerTest, FadingPopupHoldsASecondThenFadesOverTwo) {
    SceneObject *popup = manager->ShowPopupMessage("NotEnoughMagic", panel_type::overlay_all, {100, 100, 0});
    ASSERT_NE(popup, nullptr);
    Ref<SceneObject> alive(popup);
    CanvasGroup *group = popup->GetComponent<CanvasGroup>();
    const float startY = popup->GetComponent<RectTransform>()->anchoredPosition.y;
    world.RunSeconds(0.9f);
    ASSERT_TRUE(alive);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    world.RunSeconds(1.1f);  // 2 s in: halfway through the fade
    ASSERT_TRUE(alive);
    EXPECT_GT(group->alpha, 0.05f);
    EXPECT_LT(group->alpha, 0.95f);
    world.RunSeconds(0.85f);
    ASSERT_TRUE(alive);
    EXPECT_FLOAT_EQ(popup->GetComponent<RectTransform>()->anchoredPosition.y, startY);  // fading never rises
    world.RunSeconds(0.3f);
    EXPECT_FALSE(alive);
}

// The tween belongs to the rect or the group: with only the popup component removed midway, the
// tween ends without calling into it, and the object, no longer a popup, stays.
TEST_F(POPUPMessagesManagerTest, APopupComponentRemovedMidwayIsNotCalledWhenItsTweenEnds) {
    for (const char *name : {"Stage", "NotEnoughMagic"}) {
        SCOPED_TRACE(name);
        SceneObject *popup = manager->ShowPopupMessage(name, panel_type::overlay_all, {100, 100, 0});
        ASSERT_NE(popup, nullptr);
        Ref<SceneObject> alive(popup);
        world.RunSeconds(0.3f);
        scene().Destroy(*popup->GetComponent<POPUPMessage>());
        world.RunSeconds(3.5f);
        EXPECT_TRUE(alive);
        if (alive) scene().Destroy(*popup);
        Frames(1);
    }
}

TEST_F(POPUPMessagesManagerTest, ShowingATemplateAgainReplacesItsCopyButNotOthers) {
    Ref<SceneObject> first(manager->ShowPopupMessage("Stage", panel_type::in_game, {}));
    Ref<SceneObject> other(manager->ShowPopupMessage("NotEnoughMagic", panel_type::overlay_all, {50, 50, 0}));
    Frames(10);
    Ref<SceneObject> second(manager->ShowPopupMessage("Stage", panel_type::in_game, {}));
    // The old copy is checked a frame after the call, so the test does not require it to vanish
    // before the call returns.
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(other);
    int stages = 0;
    // Counts by name across the scene, which also finds a leftover copy that neither reference
    // points to.
    for (POPUPMessage *p : scene().FindObjectsOfType<POPUPMessage>())
        if (p->gameObject().name == "Stage(Clone)") ++stages;
    EXPECT_EQ(stages, 1);
    // The replacement runs its own full life, not what was left of the first one's.
    world.RunSeconds(1.4f);
    EXPECT_TRUE(second);
}

TEST_F(POPUPMessagesManagerTest, RequestsThatShowNothing) {
    struct Case {
        const char *name;
        panel_type panel;
    };
    // Each case spoils one thing: an unknown name, a name wrong only in its capital, and a known
    // template with a panel value outside the two the tests use.
    const Case cases[] = {
        {"NoSuchPopup", panel_type::in_game},
        {"stage", panel_type::overlay_all},  // names match exactly
        {"Stage", static_cast<panel_type>(7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing object counts catches a request that returns null yet leaves a copy behind in
        // the scene.
        const int before = scene().objectCount();
        EXPECT_EQ(manager->ShowPopupMessage(c.name, c.panel, {}), nullptr);
        Frames(1);
        EXPECT_EQ(scene().objectCount(), before);
    }
}

TEST_F(POPUPMessagesManagerTest, FirstManagerToStartKeepsTheInstance) {
    EXPECT_EQ(POPUPMessagesManager::instance, manager);
    world.CreateWith<POPUPMessagesManager>("Second");
    Frames(1);
    EXPECT_EQ(POPUPMessagesManager::instance, manager);
    // "Second" is still in the scene at this point, yet the pointer must become null: the role is
    // not handed on to a manager that started later.
    scene().Destroy(manager->gameObject());
    Frames(1);
    EXPECT_EQ(POPUPMessagesManager::instance, nullptr);
}

}  // namespace
}  // namespace arena
