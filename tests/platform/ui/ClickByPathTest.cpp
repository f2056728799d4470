// Scripts click controls by path; when they cannot, the reason says what is in the way.
#include "platform/ui/UiTree.h"

#include "platform/ui/SnapScrollList.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiPanels.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace arena {
namespace {

/// UI root with panels; canvas Menu holding Main (Play, Options, Title) and a hidden Popup (Close)
/// lying over Play.
class UiClickByPath : public UiFixture {
protected:
    // The base SetUp runs first because the world and the canvas come from it. Moving the canvas
    // under "UI" is why reasons name objects as "UI/Menu/Main", while click paths may start at the
    // canvas.
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject &root = world.Create("UI");
        canvasObject->transform().SetParent(&root.transform());
        panels = &root.AddComponent<UiPanels>();
        main = Element("Main", {0, 0}, {1920, 1080});
        play = &MakeButton("Play", {100, 100}, {300, 100}, &plays, main);
        MakeButton("Options", {100, 300}, {300, 100}, nullptr, main);
        Rect("Title", {100, 800}, {600, 100}, main).gameObject().AddComponent<Text>().text = "假人竞技场";
        // Spans 50..850 x 50..450, which takes in the whole of Play at 100..400 x 100..200. It
        // starts inactive so that Play can be clicked until a test shows it.
        popup = Element("Popup", {50, 50}, {800, 400});
        close = &MakeButton("Close", {600, 300}, {100, 50}, &closes, popup);
        popup->SetActive(false);
        Frames(1);
    }
    // Name and category together are what ShowElement and HideElement are called with, so a panel
    // needs both set.
    SceneObject *Element(const std::string &name, Vector2 min, Vector2 size) {
        SceneObject &o = Panel(name, min, size).gameObject();
        UiElement &e = o.AddComponent<UiElement>();
        e.elementName = name;
        e.category = "Menu";
        return &o;
    }
public:
    // The reason is cleared first, so text from an earlier refusal cannot satisfy a later check.
    bool Click(const std::string &path) {
        reason.clear();
        return UiTree::Click(scene(), path, reason);
    }

    // Public because the setup lambdas of the refusal cases are not members and reach these
    // through a reference.
    UiPanels *panels = nullptr;
    SceneObject *main = nullptr;
    SceneObject *popup = nullptr;
    Button *play = nullptr;
    Button *close = nullptr;
    int plays = 0;
    int closes = 0;
    std::string reason;
};

// The leading slash is optional, and so is the canvas name. The three spellings must reach the
// same button, which the count of 3 confirms. A lookup that finds nothing gives null.
TEST_F(UiClickByPath, ClicksByCanvasPathOrPathBelowACanvas) {
    EXPECT_TRUE(Click("Menu/Main/Play")) << reason;
    EXPECT_TRUE(Click("/Menu/Main/Play")) << reason;
    EXPECT_TRUE(Click("Main/Play")) << reason;
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(UiTree::FindByPath(scene(), "Menu/Main/Options")->name, "Options");
    EXPECT_EQ(UiTree::FindByPath(scene(), "Menu"), canvasObject);
    EXPECT_EQ(UiTree::FindByPath(scene(), "Main/Nope"), nullptr);
}

// No frame runs between showing and clicking, so the fade has had no time to advance.
TEST_F(UiClickByPath, APopupJustShownCanBeClickedBeforeItsFadeEnds) {
    panels->ShowElement("Popup", "Menu");
    EXPECT_TRUE(Click("Menu/Popup/Close")) << reason;
    EXPECT_EQ(closes, 1);
}

// A toggle has no click counter here; its state, off before the click, shows that the press
// arrived.
TEST_F(UiClickByPath, ClickingAToggleFlipsIt) {
    Toggle &t = Panel("Sound", {1000, 100}, {100, 100}, main).gameObject().AddComponent<Toggle>();
    EXPECT_TRUE(Click("Menu/Main/Sound")) << reason;
    EXPECT_TRUE(t.isOn());
}

// `setup` puts one obstacle into the normal scene just before the click. `says` lists fragments
// rather than the full text, so the wording around them may change.
struct Refusal {
    const char *name;
    const char *path;
    std::function<void(UiClickByPath &)> setup;
    std::vector<const char *> says;  // all of these are in the reason
};
// Failure messages then show the case name, since a std::function has no readable form.
void PrintTo(const Refusal &c, std::ostream *os) { *os << c.name; }

class UiClickByPathRefusal : public UiClickByPath, public ::testing::WithParamInterface<Refusal> {};

// A refusal must do two things: give the reason and leave the button unpressed, so `plays` is
// checked as well.
TEST_P(UiClickByPathRefusal, FailsWithTheReason) {
    const Refusal &r = GetParam();
    // The test runs no frame after the setup, so the click has to judge the state as it stands,
    // including a panel that has only just begun to fade.
    r.setup(*this);
    EXPECT_FALSE(Click(r.path));
    for (const char *part : r.says) EXPECT_NE(reason.find(part), std::string::npos) << "reason: " << reason;
    EXPECT_EQ(plays, 0);
}

// Cases run from paths that lead nowhere, through the wrong kind of object, to controls that are
// hidden, locked, covered or off screen. Where a parent is the cause, the reason must name that
// parent and not the button: switching off Main reports "UI/Menu/Main". A misspelt last part must
// list what its parent does hold. OffScreen moves the button to x = 2500, past the 1920 wide
// panel.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiClickByPathRefusal,
    ::testing::Values(
        Refusal{"Misspelt", "Menu/Main/Plya", [](UiClickByPath &) {},
                {"no UI object at \"Menu/Main/Plya\"", "\"Menu/Main\" has Play, Options, Title"}},
        Refusal{"NoSuchCanvas", "Hud/Play", [](UiClickByPath &) {}, {"no UI object", "canvases: Menu"}},
        Refusal{"NotAControl", "Menu/Main/Title", [](UiClickByPath &) {}, {"\"Menu/Main/Title\" has no Button or Toggle"}},
        Refusal{"AList", "Menu/Main/Shop",
                [](UiClickByPath &f) {
                    // The list is added under Main like any control, so the path resolves and the
                    // refusal comes from its type.
                    SceneObject &o = f.Panel("Shop", {0, 0}, {10, 10}, f.main).gameObject();
                    o.AddComponent<SnapScrollList>();
                },
                {"is a SnapScrollList", "only Buttons and Toggles"}},
        Refusal{"PanelInactive", "Menu/Main/Play", [](UiClickByPath &f) { f.main->SetActive(false); },
                {"is hidden", "\"UI/Menu/Main\" is inactive"}},
        Refusal{"PanelHiddenStillFading", "Menu/Main/Play", [](UiClickByPath &f) { f.panels->HideElement("Main", "Menu"); },
                {"is hidden", "UI element \"Main\""}},
        Refusal{"FadedOut", "Menu/Main/Play",
                [](UiClickByPath &f) { f.play->gameObject().AddComponent<CanvasGroup>().alpha = 0.0f; },
                {"is hidden", "alpha 0"}},
        Refusal{"CanvasOff", "Menu/Main/Play", [](UiClickByPath &f) { f.canvas->SetEnabled(false); },
                {"is hidden", "Canvas"}},
        Refusal{"PressesPassThrough", "Menu/Main/Play",
                [](UiClickByPath &f) { f.main->AddComponent<CanvasGroup>().blocksRaycasts = false; },
                {"takes no presses", "\"UI/Menu/Main\""}},
        Refusal{"NotInteractable", "Menu/Main/Play", [](UiClickByPath &f) { f.play->interactable = false; },
                {"is not interactable"}},
        Refusal{"GroupLocked", "Menu/Main/Play",
                [](UiClickByPath &f) { f.main->AddComponent<CanvasGroup>().interactable = false; },
                {"is not interactable", "CanvasGroup on \"UI/Menu/Main\""}},
        Refusal{"ButtonDisabled", "Menu/Main/Play", [](UiClickByPath &f) { f.play->SetEnabled(false); },
                {"is not interactable", "Button is disabled"}},
        Refusal{"CoveredByThePopup", "Menu/Main/Play", [](UiClickByPath &f) { f.panels->ShowElement("Popup", "Menu"); },
                {"is covered by \"UI/Menu/Popup\""}},
        Refusal{"OffScreen", "Menu/Main/Play",
                [](UiClickByPath &f) { f.play->GetComponent<RectTransform>()->anchoredPosition = {2500, 100}; },
                {"is off screen"}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
