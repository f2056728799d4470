// Rects from anchors, pivot, size and offsets, in canvas units and on screen at several resolutions.
#include "platform/ui/RectTransform.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

namespace arena {
namespace {

// Checks how RectTransform turns anchors, pivot, position and size into rects. The table test lays
// each LayoutCase out in a fixed parent at each Resolution and compares canvas rect, screen rect,
// local rect and offsets with the one expected canvas rect. The UiLayoutRules tests then take
// single rules: offset setters, stretching on a wide screen, scaling about the pivot, tweens,
// canvas lookup and corner order. Expected numbers are worked out by hand in canvas units, where y
// grows upwards.
struct LayoutCase {
    const char *name;
    // The size is the anchor box plus sizeDelta, and the pivot sits at its own fraction of the
    // anchor box plus anchoredPosition. For QuarterBoxWithPivotTopLeft the anchor box is x
    // 760..1160, y 340..540, so the size is 400 + 20 by 200 + 10. The pivot, the top left corner,
    // lands at (765, 535), and the bottom is 535 - 210 = 325.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;  // canvas units, inside an 800 x 400 parent centred on the 1920 x 1080 canvas
};
void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.name; }

struct Resolution {
    int width, height;
    float scale;  // screen px per canvas unit
};
void PrintTo(const Resolution &r, std::ostream *os) { *os << r.width << "x" << r.height; }

// The parent spans x 560..1360, y 340..740.
const LayoutCase kLayouts[] = {
    {"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
    {"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {570, 360, 100, 50}},
    {"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1250, 670, 100, 50}},
    {"PivotOffCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {100, 50}, {935, 490, 100, 50}},
    {"StretchedOverAll", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {560, 340, 800, 400}},
    {"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {570, 360, 760, 340}},
    {"StretchedAcross", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {-100, 60}, {610, 520, 700, 60}},
    {"QuarterBoxWithPivotTopLeft", {0.25f, 0}, {0.75f, 0.5f}, {0, 1}, {5, -5}, {20, 10}, {765, 325, 420, 210}},
};

// Both screens have the reference's 16:9 shape, so one factor serves both axes and the expected
// rect can simply be multiplied by it.
const Resolution kResolutions[] = {{1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}};

class UiLayout : public UiFixture, public ::testing::WithParamInterface<std::tuple<LayoutCase, Resolution>> {};

TEST_P(UiLayout, RectOnCanvasAndScreen) {
    const auto &[c, res] = GetParam();
    SetScreen(res.width, res.height);
    RectTransform &parent = world.Create("Parent", canvasObject).AddComponent<RectTransform>();
    // Only the size is set, so the expected values rely on a new RectTransform being centred:
    // (1920 - 800) / 2 = 560 and (1080 - 400) / 2 = 340.
    parent.sizeDelta = {800, 400};
    RectTransform &rt = world.Create("Child", &parent.gameObject()).AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;

    EXPECT_EQ(rt.canvasRect(), c.expected);
    const UiRect e = c.expected;
    EXPECT_EQ(rt.screenRect(), UiRect(e.x * res.scale, e.y * res.scale, e.width * res.scale, e.height * res.scale));
    // The local rect is measured from the element's own pivot: pivot (0.25, 1) with size 100 x 50
    // gives a corner at (-25, -50).
    EXPECT_EQ(rt.rect(), UiRect(-c.pivot.x * e.width, -c.pivot.y * e.height, e.width, e.height));
    // The offsets are the corners' distances from their anchors.
    const Vector2 anchorMinAt(560 + c.anchorMin.x * 800, 340 + c.anchorMin.y * 400);
    const Vector2 anchorMaxAt(560 + c.anchorMax.x * 800, 340 + c.anchorMax.y * 400);
    // In StretchedWithMargins the lower corner (570, 360) less its anchor (560, 340) gives (10,
    // 20), and the upper corner gives (-30, -40). Margins at the top and right are therefore
    // negative offsets.
    EXPECT_EQ(rt.offsetMin(), e.min() - anchorMinAt);
    EXPECT_EQ(rt.offsetMax(), e.max() - anchorMaxAt);
    EXPECT_EQ(rt.canvas(), canvas);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiLayout, ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::ValuesIn(kResolutions)),
                         [](const auto &info) {
                             const Resolution &r = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" + std::to_string(r.width) + "x" +
                                    std::to_string(r.height);
                         });

class UiLayoutRules : public UiFixture {};

TEST_F(UiLayoutRules, SettingOneOffsetMovesOnlyThatCorner) {
    // The pivot and the anchors are varied because they decide how a moved corner is split between
    // size and position.
    for (const Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1, 0.25f)}) {
        for (const Vector2 anchorMax : {Vector2(0.5f, 0.5f), Vector2(1, 1)}) {
            RectTransform &rt = world.Create("R", canvasObject).AddComponent<RectTransform>();
            rt.anchorMin = {0.5f, 0.0f};
            rt.anchorMax = anchorMax;
            rt.pivot = pivot;
            rt.anchoredPosition = {30, 40};
            rt.sizeDelta = {200, 100};
            const UiRect before = rt.canvasRect();

            // This step changes the size by (25, -15). With a centred pivot, anchoredPosition has
            // to shift by (-12.5, 7.5) as well, or the upper right corner would move too.
            rt.SetOffsetMin(rt.offsetMin() + Vector2(-25, 15));
            const UiRect afterMin = rt.canvasRect();
            EXPECT_EQ(afterMin, UiRect::MinMax(before.xMin() - 25, before.yMin() + 15, before.xMax(), before.yMax()))
                << "pivot " << pivot << " anchorMax " << anchorMax;

            // Unlike the step before, this sets an absolute offset from the upper anchor, so the
            // result does not depend on where the corner was.
            rt.SetOffsetMax(Vector2(-10, -20));
            const UiRect afterMax = rt.canvasRect();
            EXPECT_EQ(afterMax.min(), afterMin.min());
            EXPECT_EQ(rt.offsetMax(), Vector2(-10, -20));
            scene().Destroy(rt.gameObject());
        }
    }
}

TEST_F(UiLayoutRules, StretchKeepsMarginsOnAWideScreen) {
    // 2560 x 1080 is wider than the reference: the canvas keeps the reference area, so it gets wider
    // in canvas units, and a stretched panel follows while its margins stay the same in canvas units.
    SetScreen(2560, 1080);
    // The scale is the square root of the two ratios multiplied, about 1.155 here. The canvas
    // becomes about 2217 x 935 units, the same area as 1920 x 1080.
    const float s = std::sqrt((2560.0f / 1920.0f) * (1080.0f / 1080.0f));
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
    EXPECT_NEAR(canvas->size().x, 2560.0f / s, 1e-3f);
    RectTransform &rt = world.Create("Bar", canvasObject).AddComponent<RectTransform>();
    // The first pair is the left and bottom margin, the second the right and top one, all given as
    // positive distances inwards.
    rt.Stretch({10, 20}, {30, 40});
    EXPECT_EQ(rt.screenRect(), UiRect::MinMax(10 * s, 20 * s, 2560 - 30 * s, 1080 - 40 * s));
}

TEST_F(UiLayoutRules, TransformScaleGrowsTheElementAndItsChildrenAboutThePivot) {
    RectTransform &button = Rect("Button", {100, 100}, {200, 100});
    button.pivot = {0.5f, 0.5f};
    button.anchoredPosition = {200, 150};  // centre (200, 150): rect 100..300 x 100..200
    RectTransform &label = Rect("Label", {20, 10}, {50, 20}, &button.gameObject());
    button.transform().SetLocalScale({2, 0.5f, 1});

    EXPECT_EQ(button.canvasRect(), UiRect(100, 100, 200, 100));  // layout itself ignores the scale
    // The pivot (200, 150) stays put: the width doubles to 400, so x is 200 - 200 to 200 + 200;
    // the height halves to 50, so y is 150 - 25 to 150 + 25.
    EXPECT_EQ(button.screenRect(), UiRect::MinMax(0, 125, 400, 175));
    // The label's layout corner (120, 110) is 80 left of and 40 below the pivot: it lands at (40, 130).
    EXPECT_EQ(label.screenRect(), UiRect(40, 130, 100, 10));
    // The label's own scale is untouched; it takes this one from the button. That also turns its
    // 50 x 20 into 100 x 10.
    EXPECT_EQ(label.screenScale(), Vector2(2, 0.5f));
}

TEST_F(UiLayoutRules, APunchScaleTweenOnAButtonShowsOnScreen) {
    RectTransform &button = Rect("Button", {100, 100}, {200, 100});
    Tweens::Scale(button.transform(), 1.5f, 0.1f);
    // Twice the tween's 0.1 s, so it has ended and the width is 200 * 1.5.
    world.RunSeconds(0.2f);
    EXPECT_NEAR(button.screenRect().width, 300.0f, 1e-3f);
}

TEST_F(UiLayoutRules, ObjectsWithoutRectTransformAreNoUiAndNestedCanvasIsAnElement) {
    SceneObject &plain = world.Create("Plain", canvasObject);
    RectTransform &under = world.Create("Under", &plain).AddComponent<RectTransform>();
    // The search for a canvas goes up through parents with a RectTransform and stops at Plain,
    // although the canvas is right above it.
    EXPECT_EQ(under.canvas(), nullptr);

    RectTransform &frame = Rect("Frame", {100, 200}, {300, 300});
    SceneObject &inner = world.Create("Inner", &frame.gameObject());
    RectTransform &innerRect = inner.AddComponent<RectTransform>();
    innerRect.Stretch();
    Canvas &nested = inner.AddComponent<Canvas>();
    EXPECT_FALSE(nested.IsRoot());
    EXPECT_TRUE(canvas->IsRoot());
    EXPECT_EQ(innerRect.screenRect(), UiRect(100, 200, 300, 300));
    // The nested canvas is on this very object, yet the root canvas is reported.
    EXPECT_EQ(innerRect.canvas(), canvas);
}

TEST_F(UiLayoutRules, WorldCornersRunClockwiseFromBottomLeft) {
    RectTransform &rt = Rect("R", {10, 20}, {30, 40});
    Vector2 corners[4];
    // The caller supplies room for four corners. The right edge is 10 + 30 = 40 and the top 20 +
    // 40 = 60.
    rt.GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector2(10, 20));
    EXPECT_EQ(corners[1], Vector2(10, 60));
    EXPECT_EQ(corners[2], Vector2(40, 60));
    EXPECT_EQ(corners[3], Vector2(40, 20));
}

}  // namespace
}  // namespace arena
