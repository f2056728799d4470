/*
 * Checks keys and the "Fire1" button as Input reports them: a held state plus down and up edges
 * that last one frame. Changes are queued through InputSource, become current when Frames runs and
 * are read afterwards. Key tests sweep the key range with ExpectOnly, so a stray change in another
 * key fails too. Fire1 merges mouse, touch and left Control into one state, and its edges belong
 * to that merged state.
 */
#include "platform/input/Input.h"

#include "platform/input/InputFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace arena {
namespace {

using Keys = InputFixture;

/// Only `key` (or nothing, for None) is held, and only its edges are set as given.
void ExpectOnly(KeyCode key, bool held, bool down, bool up) {
    // Index 0 is left out. When None is passed, no key in the sweep is the expected one, so all
    // three readings must be false for each.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        const auto k = static_cast<KeyCode>(i);
        const bool it = k == key;
        // ASSERT leaves only this function, not the calling test: the sweep stops at the first
        // wrong key and the test goes on to its next step.
        ASSERT_EQ(Input::GetKey(k), it && held) << "key " << i;
        ASSERT_EQ(Input::GetKeyDown(k), it && down) << "key " << i;
        ASSERT_EQ(Input::GetKeyUp(k), it && up) << "key " << i;
    }
}

TEST_F(Keys, EdgesLastExactlyOneFrameAndRepeatsAreNoNewPress) {
    const KeyCode keys[] = {
        KeyCode::A,   KeyCode::Z,   KeyCode::Alpha0,    KeyCode::Alpha9,  KeyCode::Space,
        KeyCode::Escape, KeyCode::Return, KeyCode::Tab, KeyCode::Backspace, KeyCode::F1,
        KeyCode::F12, KeyCode::LeftShift, KeyCode::UpArrow, KeyCode::RightArrow,
    };
    // Each round ends with the key up and its up edge expired, so the next key starts from a quiet
    // state.
    for (KeyCode key : keys) {
        SCOPED_TRACE("key " + std::to_string(static_cast<int>(key)));
        InputSource::Key(key, true);
        ExpectOnly(KeyCode::None, false, false, false);  // not before the frame
        Frames(1);
        ExpectOnly(key, true, true, false);
        Frames(1);
        ExpectOnly(key, true, false, false);
        InputSource::Key(key, true);  // auto-repeat
        Frames(1);
        ExpectOnly(key, true, false, false);
        InputSource::Key(key, false);
        Frames(1);
        ExpectOnly(key, false, false, true);
        // Releasing a key that is already up must not raise a second up edge.
        InputSource::Key(key, false);
        Frames(1);
        ExpectOnly(key, false, false, false);
    }
}

TEST_F(Keys, PressAndReleaseInOneFrameGivesBothEdges) {
    InputSource::Key(KeyCode::Space, true);
    InputSource::Key(KeyCode::Space, false);
    Frames(1);
    // A down edge does not imply that the key is held: both edges show, yet GetKey is false
    // because the last event was a release.
    ExpectOnly(KeyCode::Space, false, true, true);
    Frames(1);
    ExpectOnly(KeyCode::None, false, false, false);
}

// One way to work Fire1. The functions only queue input, so the test has to run a frame after
// each.
struct FireSource {
    const char *name;
    std::function<void()> press, release;
};

void PrintTo(const FireSource &s, std::ostream *os) { *os << s.name; }

class Fire1 : public InputFixture, public ::testing::WithParamInterface<FireSource> {};

// The four frames are press, hold, release and idle; each edge must show in its own frame and be
// gone in the following one.
TEST_P(Fire1, PressesAndReleasesWithEdgesForOneFrame) {
    const FireSource &source = GetParam();
    source.press();
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    source.release();
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    Frames(1);
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

// Pointer 0 acts as the mouse and 4 as a touch. A canceled touch must give the same up edge as a
// lifted one, or the button would stay held.
INSTANTIATE_TEST_SUITE_P(
    Sources, Fire1,
    ::testing::Values(
        FireSource{"Mouse", [] { InputSource::PointerDown(0, 1, 1); }, [] { InputSource::PointerUp(0, 1, 1); }},
        FireSource{"Touch", [] { InputSource::PointerDown(4, 1, 1); }, [] { InputSource::PointerUp(4, 1, 1); }},
        FireSource{"TouchCanceled", [] { InputSource::PointerDown(4, 1, 1); }, [] { InputSource::PointerCancel(4); }},
        FireSource{"LeftControl", [] { InputSource::Key(KeyCode::LeftControl, true); },
                   [] { InputSource::Key(KeyCode::LeftControl, false); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Control and mouse overlap: the key goes down first and up first. Only the first press gives a
// down edge and only the last release an up edge.
TEST_F(Keys, Fire1IsHeldWhileAnySourceIsAndEdgesOnlyOnTheWhole) {
    InputSource::Key(KeyCode::LeftControl, true);
    Frames(1);
    InputSource::PointerDown(0, 1, 1);
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));  // already held by the key
    InputSource::Key(KeyCode::LeftControl, false);
    Frames(1);
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    InputSource::PointerUp(0, 1, 1);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));

    // A click between two frames: both edges, not held.
    InputSource::PointerDown(0, 1, 1);
    InputSource::PointerUp(0, 1, 1);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // The mouse button itself shows the same two edges in this frame.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(Keys, UnknownButtonIsNeverPressedAndSaysSoOnce) {
    LogCapture log;
    InputSource::PointerDown(0, 1, 1);
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    // One message covers both calls and has to name the unknown button as well as "Fire1". The
    // pointer is down, so an unknown name does not fall back to Fire1.
    EXPECT_EQ(log.CountContaining({"Jump", "Fire1"}), 1);
}

}  // namespace
}  // namespace arena
