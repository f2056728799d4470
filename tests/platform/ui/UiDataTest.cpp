// A menu as scene data writes it: bindings from buttons to the panels, references, and faults.
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

namespace arena {
namespace {

// Loads a whole menu from scene JSON and works it, then loads small faulty menus and checks which
// component and field each fault names. In kMenu the button's onClick calls Show on the UiPanels
// at the root to open the inactive Settings popup, and both toggles refer to the ToggleGroup on
// Main. Load writes the JSON into a temporary data folder and runs SceneLoader on it; the tests
// then look components up by path. References in the JSON start with a slash, while the paths
// given to Scene::Find here do not.
const char *kMenu = R"({ "objects": [ { "name": "UI", "components": [ { "type": "UiPanels" } ], "children": [
  { "name": "Menu", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Main", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "UiElement", "elementName": "Main", "category": "Menu" },
        { "type": "ToggleGroup" } ],
      "children": [
        { "name": "Settings", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 100] },
            { "type": "Image", "sprite": "builtin/rounded", "color": "#3366ff" },
            { "type": "Button", "pressedColor": [0.5, 0.5, 0.5],
              "onClick": [ { "target": "/UI", "component": "UiPanels", "method": "Show", "arg": "Popup/Settings" } ] } ],
          "children": [ { "name": "Label", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Text", "text": "设置", "fontSize": 40, "alignment": "MiddleLeft" } ] } ] },
        { "name": "Easy", "components": [
            { "type": "RectTransform", "anchoredPosition": [-300, 0] }, { "type": "Image" },
            { "type": "Toggle", "isOn": true, "group": { "ref": "/UI/Menu/Main", "component": "ToggleGroup" } } ] },
        { "name": "Hard", "components": [
            { "type": "RectTransform", "anchoredPosition": [300, 0] }, { "type": "Image" },
            { "type": "Toggle", "isOn": true, "group": { "ref": "/UI/Menu/Main", "component": "ToggleGroup" } } ] } ] },
    { "name": "Settings", "active": false, "components": [
        { "type": "RectTransform", "sizeDelta": [800, 600] }, { "type": "Image" },
        { "type": "UiElement", "elementName": "Settings", "category": "Popup" } ] } ] } ] } ] })";

class UiData : public ::testing::Test {
protected:
    void SetUp() override {
        // The JSON names component types by string, so they have to be registered before the first
        // Load.
        RegisterUiComponents();
        // Input state is static and outlives a test, so a finger left down by an earlier one must
        // not reach this scene.
        InputSource::Reset();
        root = std::filesystem::temp_directory_path() / ("arena-uidata-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "data" / "scene");
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        InputSource::Reset();
    }
    bool Load(Scene &scene, const std::string &text, LoadFaults &faults) {
        // Replaces any earlier menu.json. The temporary stream is closed at the end of the
        // statement, before the loader reads the file.
        std::ofstream(root / "data" / "scene" / "menu.json") << text;
        return SceneLoader(root / "data").Load(scene, "menu", faults);
    }
    static std::string Joined(const LoadFaults &faults) {
        std::string s;
        for (const auto &f : faults) s += f.ToString() + "\n";
        return s;
    }
    static void Frames(Scene &scene, int n) {
        // A fixed step instead of the real clock, so 60 frames are one second of scene time on any
        // machine.
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60.0f);
    }

    std::filesystem::path root;
};

TEST_F(UiData, AButtonsBindingOpensThePopup) {
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, kMenu, faults)) << Joined(faults);
    UiPanels *panels = UiPanels::Find(scene);
    ASSERT_NE(panels, nullptr);
    // The popup is written with active false, so it has to start out hidden for the click to prove
    // anything.
    EXPECT_FALSE(panels->IsVisible("Settings", "Popup"));

    // The button is 300 x 100 centred 200 below the middle of the screen.
    Frames(scene, 1);
    // With a 1920 x 1080 screen and y counted upwards, the button's centre is (960, 340) and it
    // spans 810 to 1110 by 290 to 390, so this point is inside but off centre.
    InputSource::PointerDown(1, 1000, 330);
    // Press and release both arrive before the next frame, so a tap shorter than a frame must
    // still count as a click.
    InputSource::PointerUp(1, 1000, 330);
    Frames(scene, 2);
    EXPECT_TRUE(panels->IsVisible("Settings", "Popup"));
    EXPECT_TRUE(scene.Find("UI/Menu/Settings")->activeSelf());
}

TEST_F(UiData, FieldsAndReferencesArriveWhereTheyBelong) {
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, kMenu, faults)) << Joined(faults);
    const Text *label = scene.Find("UI/Menu/Main/Settings/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "设置");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleLeft);
    // The JSON does not set this, so it is the default for Text. The label is stretched over the
    // whole button (anchors 0 to 1, no extra size) and would otherwise lie in the way of the
    // button's own raycast target.
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_EQ(scene.Find("UI/Menu/Main/Settings")->GetComponent<Button>()->pressedColor, Color(0.5f, 0.5f, 0.5f));

    // Both toggles were written on; the group keeps the first.
    const Toggle *easy = scene.Find("UI/Menu/Main/Easy")->GetComponent<Toggle>();
    const Toggle *hard = scene.Find("UI/Menu/Main/Hard")->GetComponent<Toggle>();
    EXPECT_TRUE(easy->isOn());
    EXPECT_FALSE(hard->isOn());
    // The reference in the JSON must have become a pointer to the live group, and the group must
    // agree with the toggles about which one is on.
    EXPECT_EQ(easy->group->ActiveToggle(), easy);

    std::string reason;
    // This path starts at the canvas object, without the UI root that Scene::Find needs above. On
    // failure the reason is printed with the test.
    EXPECT_TRUE(UiTree::Click(scene, "Menu/Main/Hard", reason)) << reason;
    EXPECT_TRUE(hard->isOn());
    EXPECT_FALSE(easy->isOn());
}

// One faulty menu. The objects text is pasted into an array, so it may hold several objects
// separated by commas. An empty field means that the fault concerns the component as a whole.
struct UiFault {
    const char *name;
    const char *objects;  // children of the canvas
    const char *component;
    const char *field;
};
void PrintTo(const UiFault &c, std::ostream *os) { *os << c.name; }

class UiDataFault : public UiData, public ::testing::WithParamInterface<UiFault> {};

TEST_P(UiDataFault, PointsAtTheFieldAndTheSceneDoesNotStart) {
    const UiFault &c = GetParam();
    Scene scene;
    LoadFaults faults;
    // The wrapper supplies the UiPanels root and the canvas, so a case's objects sit under
    // /UI/Menu, and references inside a case must be written from there.
    EXPECT_FALSE(Load(scene,
                      std::string(R"({ "objects": [ { "name": "UI", "components": [ { "type": "UiPanels" } ], "children": [
                          { "name": "Menu", "components": [ { "type": "Canvas" } ], "children": [ )") +
                          c.objects + " ] } ] } ] }",
                      faults));
    // Exactly one fault: a mistake that also set off a follow-up fault elsewhere would fail here.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].component, c.component) << Joined(faults);
    // Compared whole, so renaming a field in a component means changing the table below as well.
    EXPECT_EQ(faults[0].field, c.field) << Joined(faults);
}

// In BarFillNotFilled the reference does resolve to an Image, but one that was never set up as
// filled, and the fault belongs to the bar's fill field rather than to the Image. In
// TwoElementsOfOneName each element is valid alone; only UiPanels can see the clash, so it reports
// it, with no field. GroupAlphaAboveOne uses 2 where 1 is the upper limit.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiDataFault,
    ::testing::Values(
        UiFault{"BarFillNotFilled",
                R"({ "name": "Bar", "components": [ { "type": "RectTransform" },
                     { "type": "ProgressBarWidget", "fill": { "ref": "/UI/Menu/Bar/Fill", "component": "Image" } } ],
                     "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] })",
                "ProgressBarWidget", "fill"},
        UiFault{"BarWithoutFill", R"({ "name": "Bar", "components": [ { "type": "RectTransform" }, { "type": "ProgressBarWidget" } ] })",
                "ProgressBarWidget", "fill"},
        UiFault{"ListWithoutContent", R"({ "name": "Shop", "components": [ { "type": "RectTransform" }, { "type": "SnapScrollList" } ] })",
                "SnapScrollList", "content"},
        UiFault{"TextWithoutSize",
                R"({ "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text", "fontSize": 0 } ] })", "Text",
                "fontSize"},
        UiFault{"ElementWithoutName",
                R"({ "name": "Popup", "components": [ { "type": "RectTransform" }, { "type": "UiElement", "category": "Popup" } ] })",
                "UiElement", "elementName"},
        UiFault{"TwoElementsOfOneName",
                R"({ "name": "A", "components": [ { "type": "RectTransform" }, { "type": "UiElement", "elementName": "Shop", "category": "Popup" } ] },
                   { "name": "B", "components": [ { "type": "RectTransform" }, { "type": "UiElement", "elementName": "Shop", "category": "Popup" } ] })",
                "UiPanels", ""},
        UiFault{"GroupAlphaAboveOne",
                R"({ "name": "Fade", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup", "alpha": 2 } ] })",
                "CanvasGroup", "alpha"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
