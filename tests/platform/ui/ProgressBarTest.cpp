// Progress bars jump or slide to a fraction; level bars follow their value.
#include "platform/ui/ProgressBarWidget.h"

#include "platform/ui/MaterialBarWidget.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

// Sets fractions on a ProgressBarWidget and values on a MaterialBarWidget and watches the
// fillAmount of their filled images. SetUp() builds a 400 x 40 bar with its fill and runs a frame,
// so the tests start with a bar that has found its image. The second argument of SetFraction
// chooses between a jump and a slide. In a slide fraction() gives the target at once while
// fillAmount catches up over the following frames, so tests check the two separately.
class UiProgressBar : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject &barObject = Panel("Bar", {100, 100}, {400, 40}).gameObject();
        fill = &Panel("Fill", {0, 0}, {400, 40}, &barObject);
        // Set before the bar is added, so the child already counts as filled whenever the bar
        // looks for it.
        fill->type = ImageType::Filled;
        bar = &barObject.AddComponent<ProgressBarWidget>();  // finds the filled child itself
        Frames(1);
    }
    ProgressBarWidget *bar = nullptr;
    Image *fill = nullptr;
};

TEST_F(UiProgressBar, InstantSetShowsAtOnce) {
    bar->SetFraction(0.8f, false);
    EXPECT_FLOAT_EQ(bar->fraction(), 0.8f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
    EXPECT_FALSE(bar->animating());
    // The fill is cut from the left: 400 * 0.8 = 320 wide, with the height kept.
    EXPECT_EQ(fill->FilledRect(fill->GetComponent<RectTransform>()->screenRect()), UiRect(100, 100, 320, 40));
}

TEST_F(UiProgressBar, AnimatedSetSlidesTheFillThere) {
    bar->SetFraction(0.8f, false);
    bar->SetFraction(0.2f, true);
    EXPECT_FLOAT_EQ(bar->fraction(), 0.2f);  // the value is the new one at once
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);  // the fill starts where it was
    EXPECT_TRUE(bar->animating());
    Frames(6);
    EXPECT_LT(fill->fillAmount, 0.8f);
    EXPECT_GT(fill->fillAmount, 0.2f);
    // Six frames of the slide have passed already, so a full duration more is sure to reach its
    // end.
    world.RunSeconds(bar->animationSeconds);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.2f);
    EXPECT_FALSE(bar->animating());
}

TEST_F(UiProgressBar, InstantSetDuringASlideStopsIt) {
    bar->SetFraction(1.0f, true);
    Frames(3);
    bar->SetFraction(0.5f, false);
    // Long enough for a slide that had not been stopped to pull the fill on towards 1.0.
    world.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
}

TEST_F(UiProgressBar, RetargetingMidSlideGoesOnFromWhereTheFillIs) {
    bar->SetFraction(1.0f, true);
    Frames(6);
    const float reached = fill->fillAmount;
    ASSERT_GT(reached, 0.0f);
    bar->SetFraction(0.1f, true);
    Frames(1);
    // The first slide was rising, so a lower fill after one frame shows the new direction, and
    // staying above 0.1 shows that it did not jump.
    EXPECT_LT(fill->fillAmount, reached);
    EXPECT_GT(fill->fillAmount, 0.1f);
    world.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.1f);
}

TEST_F(UiProgressBar, FractionIsClamped) {
    bar->SetFraction(1.7f, false);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    // The bar is full at this point, so the slide runs the whole way down and must stop at 0
    // instead of passing it.
    bar->SetFraction(-0.3f, true);
    world.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
}

TEST_F(UiProgressBar, LevelBarFollowsItsValueEveryFrame) {
    SceneObject &o = Panel("Level", {100, 300}, {40, 400}).gameObject();
    Image &level = Panel("LevelFill", {0, 0}, {40, 400}, &o);
    level.type = ImageType::Filled;
    level.fillMethod = FillMethod::Vertical;
    MaterialBarWidget &m = o.AddComponent<MaterialBarWidget>();
    m.SetValue(0.25f);
    EXPECT_FLOAT_EQ(level.fillAmount, 0.25f);
    m.value = 0.75f;  // game code writes the field directly
    Frames(1);
    EXPECT_FLOAT_EQ(level.fillAmount, 0.75f);
    // A vertical fill grows from the bottom: 400 * 0.75 = 300 high, with y unchanged.
    EXPECT_EQ(level.FilledRect(UiRect(100, 300, 40, 400)), UiRect(100, 300, 40, 300));
    m.SetValue(3.0f);
    EXPECT_FLOAT_EQ(level.fillAmount, 1.0f);
}

}  // namespace
}  // namespace arena
