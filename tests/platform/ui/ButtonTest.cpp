// A click is a press that went down on the button and came up over it.
#include "platform/ui/Button.h"

#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace arena {
namespace {

// The points are chosen against the two buttons made in the tests; kInToo lies near a corner, so a
// press can travel far and still stay inside.
constexpr Vector2 kIn{150, 150};     // the button spans 100..300 x 100..200
constexpr Vector2 kInToo{290, 110};
constexpr Vector2 kOut{600, 600};
// The second button spans 400..600 x 100..200, so kOut at (600, 600) misses both.
constexpr Vector2 kOther{450, 150};  // on a second button

// A path needs at least two points. A tap repeats the same point, and a slide repeats its last one
// so that the pointer moves there before it is released.
struct PressPath {
    const char *name;
    std::vector<Vector2> points;  // down at the first, moves through the middle ones, up at the last
    int clicks;
    int otherClicks;
};
// GoogleTest finds this by argument lookup and prints the case name when a test fails, not a dump
// of the struct.
void PrintTo(const PressPath &c, std::ostream *os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from Test.
class UiButtonPress : public UiFixture, public ::testing::WithParamInterface<PressPath> {};

TEST_P(UiButtonPress, ClicksOnlyWhenDownAndUpOnIt) {
    const PressPath &p = GetParam();
    int clicks = 0, otherClicks = 0;
    MakeButton("Play", {100, 100}, {200, 100}, &clicks);
    MakeButton("Quit", {400, 100}, {200, 100}, &otherClicks);
    Down(p.points.front());
    // Skips the first and last points, which are the press and the release, so a two-point path
    // makes no move.
    for (size_t i = 1; i + 1 < p.points.size(); ++i) Move(p.points[i]);
    Up(p.points.back());
    EXPECT_EQ(clicks, p.clicks);
    EXPECT_EQ(otherClicks, p.otherClicks);
}

// The function at the end turns the case names into test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiButtonPress,
    ::testing::Values(PressPath{"TapOnIt", {kIn, kIn}, 1, 0},
                      PressPath{"MovedAroundOnIt", {kIn, kInToo, kIn, kInToo}, 1, 0},
                      PressPath{"SlidOffAndReleasedOutside", {kIn, kOut, kOut}, 0, 0},
                      PressPath{"SlidOffAndBack", {kIn, kOut, kInToo}, 1, 0},
                      PressPath{"StartedOutsideReleasedOnIt", {kOut, kIn, kIn}, 0, 0},
                      PressPath{"StartedOnTheOtherReleasedOnIt", {kOther, kIn, kIn}, 0, 0},
                      PressPath{"StartedOnItReleasedOnTheOther", {kIn, kOther, kOther}, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

class UiButtonRules : public UiFixture {};

// Both events arrive before a frame runs. Code that merely compared the pointer state from frame
// to frame would see no press at all.
TEST_F(UiButtonRules, DownAndUpWithinOneFrameStillClicks) {
    int clicks = 0;
    MakeButton("Play", {100, 100}, {200, 100}, &clicks);
    InputSource::PointerDown(0, kIn.x, kIn.y);  // the mouse
    InputSource::PointerUp(0, kIn.x, kIn.y);
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

// A cancel ends the press without a release, even though the pointer was still over the button.
TEST_F(UiButtonRules, CanceledPressDoesNotClick) {
    int clicks = 0;
    MakeButton("Play", {100, 100}, {200, 100}, &clicks);
    Down(kIn);
    InputSource::PointerCancel(1);
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonRules, LockedBeforeTheReleaseDoesNotClick) {
    int clicks = 0;
    Button &b = MakeButton("Play", {100, 100}, {200, 100}, &clicks);
    Down(kIn);
    // The group sits on the canvas above the button and is added after the press, so the lock has
    // to be judged at the release too.
    canvasObject->AddComponent<CanvasGroup>().interactable = false;
    Up(kIn);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.IsInteractable());
}

// The second finger lands and lifts while the first still holds. Counting each press and release
// on its own would give two clicks.
TEST_F(UiButtonRules, TwoFingersOnOneButtonClickOnce) {
    int clicks = 0;
    MakeButton("Play", {100, 100}, {200, 100}, &clicks);
    Down(kIn, 1);
    Down(kInToo, 2);
    Up(kInToo, 2);
    Up(kIn, 1);
    EXPECT_EQ(clicks, 1);
}

// The shown colour is the image colour times the state colour, component by component: pressed,
// green is 0.5 * 0.5 = 0.25; disabled, it is 0.5 * 0.2 = 0.1 and alpha is 1 * 0.4.
TEST_F(UiButtonRules, TintFollowsPressedAndDisabled) {
    Button &b = MakeButton("Play", {100, 100}, {200, 100});
    b.pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    b.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.4f);
    Image &image = *b.GetComponent<Image>();
    image.color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    Frames(1);
    EXPECT_EQ(image.tintedColor(), Color(1.0f, 0.5f, 0.0f, 1.0f));

    Down(kIn);
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(image.tintedColor(), Color(0.5f, 0.25f, 0.0f, 1.0f));
    Move(kOut);
    EXPECT_FALSE(b.pressed());  // held, but not over it
    EXPECT_EQ(image.tintedColor(), Color(1.0f, 0.5f, 0.0f, 1.0f));
    // Ends the press first, so the disabled tint is checked with no pointer held.
    Up(kOut);

    b.interactable = false;
    // `interactable` is assigned directly, so a frame runs to let the tint follow.
    Frames(1);
    EXPECT_EQ(image.tintedColor(), Color(0.2f, 0.1f, 0.0f, 0.4f));
    EXPECT_EQ(image.color, Color(1.0f, 0.5f, 0.0f, 1.0f));  // the designer's colour is left alone
}

}  // namespace
}  // namespace arena
