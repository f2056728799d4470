// The on-screen stick drives the Horizontal and Vertical axes.
#include "platform/ui/Joystick.h"

#include "platform/input/Input.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace arena {
namespace {

// Presses and drags a finger on a Joystick, then compares the stick's value, the knob's position
// and the axes read through Input. Build() makes the stick and runs one frame, so it has to come
// before the first touch. The parameterised test runs every StickCase on every StickScreen,
// turning canvas units into pixels for the touches. UiStickRules covers what ends a hold and what
// must not.
struct StickCase {
    const char *name;
    Vector2 fromCentre;  // canvas units
    // The offset divided by the radius of 150, with its length capped at 1: (-60, 90) gives (-0.4,
    // 0.6).
    Vector2 axes;
};
void PrintTo(const StickCase &c, std::ostream *os) { *os << c.name; }

struct StickScreen {
    int width, height;
    // Screen pixels per canvas unit, 1280 / 1920 = 2/3 on the smaller screen. It must agree with
    // width and height, since the touch positions are computed from it.
    float scale;
};
void PrintTo(const StickScreen &r, std::ostream *os) { *os << r.width << "x" << r.height; }

/// A 300 x 300 stick centred at (300, 300) canvas units (radius 150), its knob anchored at the middle.
class UiStickBase : public UiFixture {
protected:
    void Build() {
        SceneObject &o = Panel("Stick", {150, 150}, {300, 300}).gameObject();
        o.GetComponent<Image>()->sprite = Sprite::Builtin("builtin/ring");
        stick = &o.AddComponent<Joystick>();
        RectTransform &knob = world.Create("Knob", &o).AddComponent<RectTransform>();
        knob.sizeDelta = {100, 100};
        knob.gameObject().AddComponent<Image>().sprite = Sprite::Builtin("builtin/circle");
        stick->knob = &knob;
        Frames(1);
    }
    Joystick *stick = nullptr;
};

class UiStick : public UiStickBase, public ::testing::WithParamInterface<std::tuple<StickCase, StickScreen>> {};

TEST_P(UiStick, AxesFollowTheKnobClampedToTheRing) {
    const auto &[c, screen] = GetParam();
    SetScreen(screen.width, screen.height);
    Build();
    const Vector2 centre(300 * screen.scale, 300 * screen.scale);
    // The press lands inside the ring, close to the centre, so the stick takes the finger; the
    // move may then leave the ring and still steer.
    Down(centre + Vector2(10, 0) * screen.scale);
    Move(centre + c.fromCentre * screen.scale);
    EXPECT_NEAR(stick->value().x, c.axes.x, 1e-4f);
    EXPECT_NEAR(stick->value().y, c.axes.y, 1e-4f);
    // The knob moves in canvas units, so the screen's scale does not enter here: HalfRight puts it
    // at 75 on both screens.
    EXPECT_EQ(stick->knob->anchoredPosition, c.axes * 150.0f);
    Frames(1);  // overrides reach the input state at the start of the next frame
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.axes.x, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.axes.y, 1e-4f);

    Up(centre + c.fromCentre * screen.scale);
    Frames(1);
    EXPECT_EQ(stick->value(), Vector2::zero);
    EXPECT_EQ(stick->knob->anchoredPosition, Vector2::zero);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// Clamping keeps the direction: (300, 400) has length 500, so the axes are 300/500 and 400/500,
// not 1 and 1.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiStick,
    ::testing::Combine(::testing::Values(StickCase{"HalfRight", {75, 0}, {0.5f, 0}},
                                         StickCase{"FullDown", {0, -150}, {0, -1}},
                                         StickCase{"UpLeft", {-60, 90}, {-0.4f, 0.6f}},
                                         StickCase{"BeyondTheRingIsClamped", {300, 400}, {0.6f, 0.8f}},
                                         StickCase{"FarLeftIsClamped", {-1000, 0}, {-1, 0}}),
                       ::testing::Values(StickScreen{1920, 1080, 1.0f}, StickScreen{1280, 720, 2.0f / 3.0f})),
    [](const auto &info) {
        // Only the width goes into the name. A further screen with a width already listed would
        // give duplicate test names, which GoogleTest rejects.
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param).width);
    });

class UiStickRules : public UiStickBase {};

TEST_F(UiStickRules, DisablingWhileHeldRecentres) {
    Build();
    Down({400, 300});
    EXPECT_GT(stick->value().x, 0.5f);
    // No Up is sent, so deactivating the object must end the hold by itself; otherwise the axis
    // would stay pushed to the right.
    stick->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(stick->held());
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(UiStickRules, ASecondFingerDoesNotTakeTheStick) {
    Build();
    Down({400, 300}, 1);
    Down({200, 300}, 2);
    // Finger 1 is 100 units right of the centre. Had finger 2 taken over, the value would be
    // -100/150.
    EXPECT_NEAR(stick->value().x, 100.0f / 150.0f, 1e-4f);
    Up({200, 300}, 2);
    EXPECT_TRUE(stick->held());
}

}  // namespace
}  // namespace arena
