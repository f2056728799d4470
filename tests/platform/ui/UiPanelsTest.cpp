// Showing and hiding UI elements by name and category, with their fades.
#include "platform/ui/UiPanels.h"

#include "platform/data/TypeInfo.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace arena {
namespace {

/// A UI root holding the canvas, with a Settings popup (hidden) and a Hud (shown).
class UiPanelFades : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject &root = world.Create("UI");
        // The base fixture creates the canvas as an object of its own. It moves under the new root
        // so that the elements on it are descendants of the object holding UiPanels.
        canvasObject->transform().SetParent(&root.transform());
        panels = &root.AddComponent<UiPanels>();
        settings = &Element("Settings", "Popup");
        // Deactivated directly, not through HideElement, so the popup starts hidden with no fade
        // under way.
        settings->gameObject().SetActive(false);
        hud = &Element("Hud", "Game");
        Frames(1);
    }
    // Elements start active. Some tests call this after SetUp has run its frame, so UiPanels must
    // also find elements that are added late.
    UiElement &Element(const std::string &name, const std::string &category) {
        UiElement &e = Panel(name, {0, 0}, {400, 300}).gameObject().AddComponent<UiElement>();
        e.elementName = name;
        e.category = category;
        return e;
    }
    // The fade is read from a CanvasGroup on the element's own object. No test here adds one, so
    // this depends on it coming with the UiElement.
    float Alpha(UiElement &e) { return e.GetComponent<CanvasGroup>()->alpha; }

    UiPanels *panels = nullptr;
    UiElement *settings = nullptr;
    UiElement *hud = nullptr;
};

TEST_F(UiPanelFades, ShowActivatesAtOnceAndFadesIn) {
    EXPECT_FALSE(panels->IsVisible("Settings", "Popup"));
    panels->ShowElement("Settings", "Popup");
    EXPECT_TRUE(panels->IsVisible("Settings", "Popup"));
    EXPECT_TRUE(settings->gameObject().activeSelf());
    // No frame has run since the call: the object is already active but still fully transparent,
    // so it can't flash up before the fade.
    EXPECT_FLOAT_EQ(Alpha(*settings), 0.0f);

    Frames(4);  // a bit over half of 0.15 s
    EXPECT_GT(Alpha(*settings), 0.3f);
    EXPECT_LT(Alpha(*settings), 0.9f);
    // The full fade time again on top of the four frames, so the fade must have ended and alpha
    // must sit at its end value.
    world.RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(Alpha(*settings), 1.0f);
    EXPECT_FALSE(settings->fading());
}

TEST_F(UiPanelFades, HideReportsAtOnceFadesOutThenDeactivates) {
    panels->HideElement("Hud", "Game");
    // IsVisible answers with what was last asked for, not with whether the object is active. The
    // two differ for as long as the hide fade runs.
    EXPECT_FALSE(panels->IsVisible("Hud", "Game"));
    EXPECT_TRUE(hud->gameObject().activeSelf());  // still fading
    Frames(4);
    EXPECT_TRUE(hud->gameObject().activeSelf());
    EXPECT_GT(Alpha(*hud), 0.1f);
    EXPECT_LT(Alpha(*hud), 0.7f);
    world.RunSeconds(0.15f);
    EXPECT_FALSE(hud->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(*hud), 0.0f);
}

TEST_F(UiPanelFades, ShowingDuringTheHideFadeKeepsItUp) {
    panels->HideElement("Hud", "Game");
    Frames(4);
    const float midway = Alpha(*hud);
    panels->ShowElement("Hud", "Game");
    Frames(1);
    EXPECT_GT(Alpha(*hud), midway);  // turns back from where it was, no jump to 0
    // Well past the 0.15 s of a fade, so a deactivation left over from the cancelled hide would
    // have struck by now.
    world.RunSeconds(0.5f);
    EXPECT_TRUE(hud->gameObject().activeSelf());  // the hide's deactivation does not come later
    EXPECT_FLOAT_EQ(Alpha(*hud), 1.0f);
    EXPECT_TRUE(panels->IsVisible("Hud", "Game"));
}

TEST_F(UiPanelFades, HiddenAgainBeforeTheShowFadeEndsEndsInactive) {
    panels->ShowElement("Settings", "Popup");
    // Three frames are too few for the show fade to finish, so the hide has to take over from a
    // running fade.
    Frames(3);
    panels->HideElement("Settings", "Popup");
    world.RunSeconds(0.5f);
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_FALSE(panels->IsVisible("Settings", "Popup"));
}

TEST_F(UiPanelFades, ShowOnlyHidesTheRestOfTheCategoryOnly) {
    UiElement &shop = Element("Shop", "Popup");
    panels->ShowElement("Settings", "Popup");
    world.RunSeconds(0.3f);
    // Shop has been active since it was created, so this checks that ShowOnly leaves it up while
    // Settings fades out. Hud is in the Game category and must not be touched.
    panels->ShowOnly("Shop", "Popup");
    world.RunSeconds(0.3f);
    EXPECT_TRUE(shop.gameObject().activeSelf());
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_TRUE(hud->gameObject().activeSelf());
}

TEST_F(UiPanelFades, SameNameInAnotherCategoryIsAnotherElement) {
    UiElement &gameSettings = Element("Settings", "Game");
    panels->ShowElement("Settings", "Popup");
    EXPECT_TRUE(panels->IsVisible("Settings", "Popup"));
    EXPECT_TRUE(panels->IsVisible("Settings", "Game"));  // it was active from the start
    // An element is identified by name and category together, so hiding Game/Settings must leave
    // Popup/Settings showing.
    panels->HideElement("Settings", "Game");
    EXPECT_TRUE(panels->IsVisible("Settings", "Popup"));
    EXPECT_FALSE(gameSettings.shown());
}

TEST_F(UiPanelFades, UnknownElementIsReportedWithWhatThereIs) {
    // Has to exist before the calls below in order to catch what they log.
    LogCapture log;
    panels->ShowElement("Setings", "Popup");
    EXPECT_FALSE(panels->IsVisible("Setings", "Popup"));
    // Both calls above used the unknown name, yet together they may leave just one error.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("\"Setings\""), std::string::npos) << log.errors()[0];
    // The error lists the existing elements as category/name, the same form that Show takes.
    EXPECT_NE(log.errors()[0].find("Popup/Settings"), std::string::npos) << log.errors()[0];
}

TEST_F(UiPanelFades, ScriptsReachShowAndHideWithTwoArguments) {
    const TypeDescriptor &type = TypeOf<UiPanels>();
    std::string error;
    const Value args[] = {std::string("Settings"), std::string("Popup")};
    ASSERT_NE(type.FindMethod("ShowElement"), nullptr);
    // Calls by name with the arguments as an array of Value, the way a script does. A false result
    // comes with the reason in error.
    EXPECT_TRUE(type.FindMethod("ShowElement")->call(*panels, args, error)) << error;
    EXPECT_TRUE(panels->IsVisible("Settings", "Popup"));
    EXPECT_TRUE(type.FindMethod("HideElement")->call(*panels, args, error)) << error;
    EXPECT_FALSE(panels->IsVisible("Settings", "Popup"));

    // Show takes a single argument with category and name joined by a slash, which suits bindings
    // that carry just one arg.
    const Value one[] = {std::string("Popup/Settings")};
    EXPECT_TRUE(type.FindMethod("Show")->call(*panels, one, error)) << error;
    EXPECT_TRUE(panels->IsVisible("Settings", "Popup"));
}

}  // namespace
}  // namespace arena
