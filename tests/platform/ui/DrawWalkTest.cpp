// What the renderer is handed: visible graphics in draw order, with their final rects and colours.
#include "platform/ui/UiTree.h"

#include "platform/ui/SnapScrollList.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

// Builds small UI scenes, walks them with UiTree::ForEachVisible and checks the order, rects,
// colours, scales and clip rects that come out. Items() copies each visited item into a vector,
// and Names() cuts that down to object names, so order and visibility can be compared as plain
// lists. A test finishes its scene before it walks, because the copied items do not follow later
// changes. The last test asks Image::DrawRect directly and needs no walk.
class UiDrawWalk : public UiFixture {
protected:
    std::vector<UiDrawItem> Items() {
        std::vector<UiDrawItem> out;
        UiTree::ForEachVisible(scene(), [&](const UiDrawItem &item) { out.push_back(item); });
        return out;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const UiDrawItem &i : Items()) out.push_back(i.object->name);
        return out;
    }
};

TEST_F(UiDrawWalk, ParentsBeforeChildrenSiblingsInOrderCanvasesBySortingOrder) {
    SceneObject &a = Panel("A", {0, 0}, {100, 100}).gameObject();
    Panel("A1", {0, 0}, {10, 10}, &a);
    Panel("B", {0, 0}, {100, 100});
    SceneObject &overlay = world.Create("Overlay");
    Canvas &top = overlay.AddComponent<Canvas>();
    Panel("Toast", {0, 0}, {100, 100}, &overlay);
    // The overlay is created after the fixture's canvas, so scene order alone would put Toast
    // last. Order 5 against 10 brings it to the front of the list, which means it is drawn first
    // and lies underneath.
    top.sortingOrder = 5;
    canvas->sortingOrder = 10;

    EXPECT_EQ(Names(), (std::vector<std::string>{"Toast", "A", "A1", "B"}));
    const std::vector<UiDrawItem> items = Items();
    // The index runs on across canvases instead of restarting: Toast is 0, A is 1, A1 is 2 and B
    // is 3.
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].order, static_cast<int>(i));
    EXPECT_EQ(items[0].sortingOrder, 5);
    EXPECT_EQ(items[0].canvas, &top);
}

TEST_F(UiDrawWalk, SkipsWhatCannotBeSeen) {
    Panel("Shown", {0, 0}, {10, 10});
    Panel("Inactive", {0, 0}, {10, 10}).gameObject().SetActive(false);
    Panel("Disabled", {0, 0}, {10, 10}).SetEnabled(false);
    SceneObject &faded = Panel("Faded", {0, 0}, {10, 10}).gameObject();
    // A group alpha of zero hides the object's own image and its whole subtree, so UnderFaded must
    // be missing too.
    faded.AddComponent<CanvasGroup>().alpha = 0.0f;
    Panel("UnderFaded", {0, 0}, {10, 10}, &faded);
    // An object without a RectTransform breaks the UI chain, so the panel below it is left out
    // although it is active and enabled itself.
    SceneObject &plain = world.Create("NoRect", canvasObject);
    Panel("UnderNoRect", {0, 0}, {10, 10}, &plain);
    EXPECT_EQ(Names(), std::vector<std::string>{"Shown"});
}

TEST_F(UiDrawWalk, ColourIsTintTimesNestedGroupAlpha) {
    SceneObject &outer = Rect("Outer", {0, 0}, {500, 500}).gameObject();
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject &inner = Rect("Inner", {0, 0}, {500, 500}, &outer).gameObject();
    CanvasGroup &innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    // Only the inner group lets presses through; one such group above the image is enough for the
    // item to report false.
    innerGroup.blocksRaycasts = false;
    Image &image = Panel("Icon", {10, 20}, {30, 40}, &inner);
    image.color = Color(1.0f, 0.5f, 0.2f, 0.8f);
    image.tint = Color(0.5f, 0.5f, 0.5f, 1.0f);

    const std::vector<UiDrawItem> items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].image, &image);
    EXPECT_EQ(items[0].text, nullptr);
    // Red, green and blue are color times tint, e.g. 0.2 * 0.5 = 0.1 for blue. Alpha also takes
    // both groups: 0.8 * 1.0 * 0.5 * 0.5 = 0.2.
    EXPECT_EQ(items[0].color, Color(0.5f, 0.25f, 0.1f, 0.2f));
    EXPECT_FLOAT_EQ(items[0].groupAlpha, 0.25f);
    EXPECT_FALSE(items[0].blocksRaycasts);
    EXPECT_EQ(items[0].screenRect, UiRect(10, 20, 30, 40));
}

TEST_F(UiDrawWalk, TextCarriesItsScaleForTheFontAtASmallerScreen) {
    SetScreen(1280, 720);
    Text &t = Rect("Label", {300, 300}, {600, 90}).gameObject().AddComponent<Text>();
    t.text = "金币 x3";
    t.fontSize = 45;
    t.alignment = TextAnchor::UpperLeft;
    const std::vector<UiDrawItem> items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, &t);
    // 1280 x 720 is two thirds of 1920 x 1080, so size 45 is drawn at 30 px. The component keeps
    // 45; the item's scale does the conversion.
    EXPECT_FLOAT_EQ(items[0].text->fontSize * items[0].scale.y, 30.0f);
    EXPECT_EQ(items[0].screenRect, UiRect(200, 200, 400, 60));
    EXPECT_EQ(AnchorFraction(t.alignment), Vector2(0, 1));
    EXPECT_EQ(AnchorFraction(TextAnchor::LowerRight), Vector2(1, 0));
    EXPECT_EQ(AnchorFraction(TextAnchor::MiddleCenter), Vector2(0.5f, 0.5f));
}

TEST_F(UiDrawWalk, AListClipsWhatLiesInsideIt) {
    SceneObject &listObject = Panel("List", {100, 100}, {400, 300}).gameObject();
    SnapScrollList &list = listObject.AddComponent<SnapScrollList>();
    list.content = &world.Create("Pages", &listObject).AddComponent<RectTransform>();
    world.Create("Page", &list.content->gameObject()).AddComponent<RectTransform>().gameObject().AddComponent<Image>();
    Frames(1);
    const std::vector<UiDrawItem> items = Items();
    // Pages carries no graphic and yields no item, which leaves List and Page.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].clipRect, UiRect(0, 0, 1920, 1080));  // the list itself is not clipped by itself
    EXPECT_EQ(items[1].clipRect, UiRect(100, 100, 400, 300));
}

TEST_F(UiDrawWalk, PreserveAspectFitsTheSpriteInTheMiddle) {
    Image &i = Panel("Coin", {0, 0}, {300, 100});
    i.sprite = Sprite::Builtin("builtin/circle");
    EXPECT_EQ(i.DrawRect(UiRect(0, 0, 300, 100)), UiRect(0, 0, 300, 100));
    i.preserveAspect = true;
    // The circle is as wide as it is high, so the shorter side decides: 100 x 100, with (300 -
    // 100) / 2 = 100 free on the left. In the tall rect below it is 50 x 50, raised by (200 - 50)
    // / 2 = 75.
    EXPECT_EQ(i.DrawRect(UiRect(0, 0, 300, 100)), UiRect(100, 0, 100, 100));
    EXPECT_EQ(i.DrawRect(UiRect(0, 0, 50, 200)), UiRect(0, 75, 50, 50));
}

}  // namespace
}  // namespace arena
