/*
 * Feeds key changes and axis overrides through InputSource, runs scene frames and checks what
 * Input::GetAxis and GetAxisRaw then report. Queued input takes effect at the next Frames call, so
 * the order is feed, run, read. With keys alone the raw axis jumps between -1, 0 and 1, while the
 * smoothed one carries a value from frame to frame. A nonzero override replaces both readings
 * without stopping the smoothed value underneath.
 */
#include "platform/input/Input.h"

#include "platform/input/InputFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace arena {
namespace {

using Axes = InputFixture;

// The keys in `held` go down together before one frame; the two floats are the exact raw values
// expected in it.
struct RawAxisCase {
    std::vector<KeyCode> held;
    float horizontal, vertical;
};

TEST_F(Axes, RawAxesFromArrowsAndLetters) {
    const RawAxisCase cases[] = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::UpArrow}, 0, 1},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::D, KeyCode::RightArrow}, 1, 0},  // two keys one way are still full tilt
        {{KeyCode::D, KeyCode::LeftArrow}, 0, 0},   // opposite ways cancel
        {{KeyCode::S, KeyCode::UpArrow}, 0, 0},
        {{KeyCode::A, KeyCode::W}, -1, 1},
        {{KeyCode::Q, KeyCode::E, KeyCode::Space}, 0, 0},
    };
    for (const RawAxisCase &c : cases) {
        SCOPED_TRACE("case with " + std::to_string(c.held.size()) + " keys, expecting " +
                     std::to_string(c.horizontal) + ", " + std::to_string(c.vertical));
        for (KeyCode k : c.held) InputSource::Key(k, true);
        Frames(1);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        // The scene and its input state live across the whole loop, so the keys are released and a
        // frame is run before the next case starts.
        for (KeyCode k : c.held) InputSource::Key(k, false);
        Frames(1);
    }
}

// At 60 frames a second, three units a second is 0.05 a frame: ten frames give 0.5 and twenty
// reach 1.
TEST_F(Axes, SmoothedAxisEasesAtThreeUnitsASecondAndSnapsWhenTurning) {
    InputSource::Key(KeyCode::D, true);
    Frames(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    Frames(10);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Frames(5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // and no further

    InputSource::Key(KeyCode::D, false);
    Frames(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    // Reversing starts from rest rather than gliding back through zero.
    InputSource::Key(KeyCode::LeftArrow, true);
    // Coming from 0.5, a glide would read 0.45 here; a snap to 0 plus one step gives -0.05.
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);
    InputSource::Key(KeyCode::LeftArrow, false);
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-6f);
}

TEST_F(Axes, NonZeroOverrideWinsOverTheKeysAndZeroHandsBack) {
    InputSource::Key(KeyCode::RightArrow, true);
    InputSource::Key(KeyCode::UpArrow, true);
    // Twenty frames would be enough to bring both smoothed axes to 1.
    Frames(30);
    InputSource::SetAxisOverride("Horizontal", -0.3f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // waits for the frame
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-6f);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), -0.3f, 1e-6f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);  // the other axis keeps its keys

    // Overrides are clamped to -1..1, so 1.7 reads as 1 and -4 as -1.
    InputSource::SetAxisOverride("Horizontal", 1.7f);
    InputSource::SetAxisOverride("Vertical", -4.0f);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);

    // UpArrow stays down throughout, so Vertical must be back at 1 at once, without easing up
    // again from the override.
    InputSource::Key(KeyCode::RightArrow, false);
    InputSource::Key(KeyCode::LeftArrow, true);
    InputSource::SetAxisOverride("Horizontal", 0.0f);
    InputSource::SetAxisOverride("Vertical", 0.0f);
    Frames(1);
    // The eased value followed the keys all along: it turned around this frame.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

// Setting an override is enough to make a name known: reading it logs no error, even once the
// override is back at zero.
TEST_F(Axes, OverrideCanDriveAnAxisOfItsOwn) {
    LogCapture log;
    InputSource::SetAxisOverride("Aim", 0.25f);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Aim"), 0.25f);
    InputSource::SetAxisOverride("Aim", 0.0f);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Aim"), 0.0f);
    EXPECT_TRUE(log.errors().empty());
}

// The name lacks a "t" on purpose. D has been held for five frames, so the real axis would read
// 0.25 smoothed and 1 raw, and the two failed reads share one message.
TEST_F(Axes, UnknownAxisIsZeroAndSaysSoOnce) {
    LogCapture log;
    InputSource::Key(KeyCode::D, true);
    Frames(5);
    EXPECT_EQ(Input::GetAxis("Horizonal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizonal"), 0.0f);
    EXPECT_EQ(log.CountContaining({"Horizonal"}), 1);
}

}  // namespace
}  // namespace arena
