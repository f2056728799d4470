// A paged list settles on a page after a drag, and tells when the page it settles on changes.
#include "platform/ui/SnapScrollList.h"

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace arena {
namespace {

/// A 600 x 400 list at (600, 300) with three pages; a button on the middle page.
class UiSnapList : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject &o = Panel("Shop", {600, 300}, {600, 400}).gameObject();
        list = &o.AddComponent<SnapScrollList>();
        list->content = &world.Create("Pages", &o).AddComponent<RectTransform>();
        for (int i = 0; i < 3; ++i) {
            SceneObject &page = world.Create("Page" + std::to_string(i), &list->content->gameObject());
            page.AddComponent<RectTransform>();
            page.AddComponent<Image>().raycastTarget = false;  // art: presses reach the list
        }
        buy = &MakeButton("Buy", {250, 150}, {100, 100}, &buys, &list->content->transform().GetChild(1)->gameObject());
        list->onSelectionChanged.AddListener([this](int i) { selections.push_back(i); });
        Frames(1);
    }
    /// A drag from the list's centre by `dx` px over `frames` frames.
    void Drag(float dx, int frames) {
        const Vector2 from{900, 500};
        Down(from);
        for (int i = 1; i <= frames; ++i) Move(from + Vector2(dx * i / frames, 0));
        Up(from + Vector2(dx, 0));
    }
    float PageLeft(int i) {
        return list->content->transform().GetChild(i)->gameObject().GetComponent<RectTransform>()->screenRect().x;
    }

    SnapScrollList *list = nullptr;
    Button *buy = nullptr;
    int buys = 0;
    std::vector<int> selections;
};

TEST_F(UiSnapList, PagesLineUpOnePerViewport) {
    EXPECT_EQ(list->pageCount(), 3);
    EXPECT_FLOAT_EQ(list->pageStride(), 600.0f);
    EXPECT_FLOAT_EQ(PageLeft(0), 600.0f);
    EXPECT_FLOAT_EQ(PageLeft(2), 1800.0f);
    list->spacing = 50;
    list->ScrollTo(1, false);
    EXPECT_FLOAT_EQ(PageLeft(1), 600.0f);
    EXPECT_FLOAT_EQ(PageLeft(2), 1250.0f);
}

struct DragCase {
    const char *name;
    float dx;    // px, negative drags the next page in
    int frames;  // of moving; past 30 frames (0.5 s) it is no flick
    int page;
};
void PrintTo(const DragCase &c, std::ostream *os) { *os << c.name; }

class UiSnapListDrag : public UiSnapList, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UiSnapListDrag, SettlesOnThePageItShould) {
    const DragCase &c = GetParam();
    Drag(c.dx, c.frames);
    world.RunSeconds(0.5f);
    EXPECT_EQ(list->selectedIndex(), c.page);
    EXPECT_FLOAT_EQ(list->scrollPosition(), static_cast<float>(c.page));
    EXPECT_FLOAT_EQ(PageLeft(c.page), 600.0f);
    EXPECT_EQ(selections, c.page == 0 ? std::vector<int>{} : std::vector<int>{c.page});
}

INSTANTIATE_TEST_SUITE_P(Ui, UiSnapListDrag,
                         ::testing::Values(DragCase{"SlowShortDragSpringsBack", -200, 40, 0},
                                           DragCase{"SlowLongDragGoesOn", -400, 40, 1},
                                           DragCase{"SlowDragOverTwoPages", -1000, 50, 2},
                                           DragCase{"QuickFlickGoesOn", -120, 5, 1},
                                           DragCase{"FlickTooShortIsNone", -40, 5, 0},
                                           DragCase{"DragBackPastTheFirstStays", 400, 10, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UiSnapList, FlickFromTheMiddleGoesBackOnePage) {
    list->ScrollTo(1, false);
    selections.clear();
    Drag(150, 5);
    world.RunSeconds(0.5f);
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_EQ(selections, std::vector<int>{0});
}

TEST_F(UiSnapList, FlickAtTheLastPageStaysThere) {
    list->ScrollTo(2, false);
    selections.clear();
    Drag(-150, 5);
    world.RunSeconds(0.5f);
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_TRUE(selections.empty());
}

TEST_F(UiSnapList, ScrollToClampsAndAnimates) {
    list->ScrollTo(7, true);
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_EQ(selections, std::vector<int>{2});
    Frames(3);
    EXPECT_GT(list->scrollPosition(), 0.0f);
    EXPECT_LT(list->scrollPosition(), 2.0f);
    world.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2.0f);
    list->ScrollTo(2, true);
    EXPECT_EQ(selections, std::vector<int>{2});  // no change, no event
}

TEST_F(UiSnapList, PagesOutsideTheViewportAreClippedAndTakeNoPresses) {
    // Page 1's button is at x 1450..1550 on screen while page 0 shows, right of the list's edge.
    EXPECT_FALSE(UiTree::Raycast(scene(), {1500, 500}));
    list->ScrollTo(1, false);
    EXPECT_EQ(UiTree::Raycast(scene(), {900, 500}).control, buy);
}

TEST_F(UiSnapList, TapOnAButtonOnAPageClicksItAndASidewaysDragScrollsInstead) {
    list->ScrollTo(1, false);
    Tap({900, 500});
    EXPECT_EQ(buys, 1);

    Down({900, 500});
    for (int i = 1; i <= 40; ++i) Move({900.0f - 10.0f * i, 500});
    EXPECT_TRUE(list->dragging());
    EXPECT_FALSE(buy->pressed());  // the button let go when the list took over
    Up({500, 500});
    world.RunSeconds(0.5f);
    EXPECT_EQ(buys, 1);  // the drag was the list's
    EXPECT_EQ(list->selectedIndex(), 2);
}

}  // namespace
}  // namespace arena
