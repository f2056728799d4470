/*
 * Sends presses, moves, releases and cancels through InputSource and checks which finger events
 * come out, in what order and with what positions and age. The fixture's listeners append each
 * event with its Finger to `seen`, which Names, Count and Last read back. Input waits for the next
 * frame, so a test sets the timing by the number of frames it runs between two calls. A table
 * probes the distance and time limits between tap, swipe and neither; the remaining tests cover
 * held events, cancels, several fingers and listeners added midway.
 */
#include "platform/input/TouchGestures.h"

#include "platform/input/InputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

// The cases pin a tap at up to 20 reference px and a swipe at 50 or more, both within 30 frames
// (0.5 s); between the distances, or later, it is neither. On 960 x 540, 25 px count as 50 and
// make a swipe, while 24 px count as 48 and do not.
struct GestureCase {
    const char *name;
    int width, height;  // px
    float dx, dy;       // px from down to up
    int frames;         // frames from the one the press lands in to the one the release lands in
    const char *gesture;  // "tap", "swipe" or "" for neither
};

// GoogleTest finds this overload by argument type and prints the name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const GestureCase &c, std::ostream *os) { *os << c.name; }

class GestureClassification : public InputFixture, public ::testing::WithParamInterface<GestureCase> {};

// Every case must raise "up" first and then at most one gesture, so a listener to "up" runs before
// the tap or swipe is announced.
TEST_P(GestureClassification, ReleaseRaisesUpThenTheGestureItIs) {
    const GestureCase &c = GetParam();
    InputSource::SetScreenSize(c.width, c.height);
    Frames(1);
    InputSource::PointerDown(1, 400.0f, 300.0f);
    // With 0 frames nothing runs here, and press and release are both handled in the single frame
    // below.
    Frames(c.frames);
    InputSource::PointerUp(1, 400.0f + c.dx, 300.0f + c.dy);
    Frames(1);

    std::vector<std::string> expected{"down"};
    // Neither the press frame nor the release frame raises "held", so 10 frames give 9 of them.
    // The max keeps 0 frames from passing -1, which would turn into a huge unsigned count.
    expected.insert(expected.end(), std::max(0, c.frames - 1), "held");
    expected.push_back("up");
    if (*c.gesture) expected.push_back(c.gesture);
    EXPECT_EQ(Names(), expected);

    const Finger *up = Last("up");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->index, 1);
    EXPECT_EQ(up->screenPosition, Vector2(400.0f + c.dx, 300.0f + c.dy));
    EXPECT_EQ(up->startScreenPosition, Vector2(400.0f, 300.0f));
    // Age is the time between the two frames, not a count that includes both: 30 frames give 0.5
    // s.
    EXPECT_NEAR(up->age, c.frames / 60.0f, 1e-5f);
    EXPECT_FALSE(up->isOverUi);
    EXPECT_FALSE(up->canceled);
}

// 960 x 540 is half scale: each px there is two reference px. 1920 x 540 is sqrt(1/2): 14 px is
// 19.8 reference px, 15 px is 21.2 (a rule taking the smaller side's ratio would call both 28+).
const GestureCase kGestureCases[] = {
    {"TapInPlace", 1920, 1080, 0, 0, 1, "tap"},
    {"TapWithinOneFrame", 1920, 1080, 0, 0, 0, "tap"},
    {"Tap15pxFull", 1920, 1080, 15, 0, 10, "tap"},
    {"TapAtDistanceLimitFull", 1920, 1080, 20, 0, 10, "tap"},
    {"TapAtDistanceLimitDiagonal", 1920, 1080, -12, 16, 10, "tap"},
    {"Neither21pxFull", 1920, 1080, 21, 0, 10, ""},
    {"Neither15pxHalf", 960, 540, 15, 0, 10, ""},
    {"TapAtDistanceLimitHalf", 960, 540, 0, 10, 10, "tap"},
    {"Neither10AndAHalfpxHalf", 960, 540, 10.5f, 0, 10, ""},
    {"Tap40pxDouble", 3840, 2160, 40, 0, 10, "tap"},
    {"Tap14pxWideShort", 1920, 540, 14, 0, 10, "tap"},
    {"Neither15pxWideShort", 1920, 540, 15, 0, 10, ""},
    {"SwipeAtDistanceLimitFull", 1920, 1080, 50, 0, 10, "swipe"},
    {"Neither49pxFull", 1920, 1080, 49, 0, 10, ""},
    {"SwipeDownFull", 1920, 1080, 0, -80, 10, "swipe"},
    {"SwipeAtDistanceLimitHalf", 960, 540, -25, 0, 10, "swipe"},
    {"Neither24pxHalf", 960, 540, 24, 0, 10, ""},
    {"SwipeWithinOneFrame", 1920, 1080, 300, 0, 0, "swipe"},
    {"TapAtTimeLimit", 1920, 1080, 0, 0, 30, "tap"},
    {"HoldPastTimeLimit", 1920, 1080, 0, 0, 31, ""},
    {"SwipeAtTimeLimit", 1920, 1080, 60, 0, 30, "swipe"},
    {"SlowDragPastTimeLimit", 1920, 1080, 60, 0, 31, ""},
    {"LongHold", 1920, 1080, 5, 5, 120, ""},
};

// The case names become test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Table, GestureClassification, ::testing::ValuesIn(kGestureCases),
                         [](const auto &info) { return std::string(info.param.name); });

using Gestures = InputFixture;

TEST_F(Gestures, HeldFiresOnceAFrameFromTheFrameAfterDownWithThatFramesPositions) {
    InputSource::PointerDown(2, 100.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(Names(), std::vector<std::string>{"down"});
    for (int i = 1; i <= 5; ++i) {
        // Two moves in one frame: the finger ends the frame at the second.
        InputSource::PointerMove(2, 100.0f + 10.0f * i - 3.0f, 100.0f);
        InputSource::PointerMove(2, 100.0f + 10.0f * i, 100.0f);
        Frames(1);
        ASSERT_EQ(Count("held"), i);
        // The reference points into `seen`, which may reallocate when another event is recorded,
        // so it is used only before the next frame.
        const Finger &held = *Last("held");
        EXPECT_EQ(held.screenPosition, Vector2(100.0f + 10.0f * i, 100.0f));
        EXPECT_EQ(held.lastScreenPosition, Vector2(100.0f + 10.0f * (i - 1), 100.0f));
        EXPECT_EQ(held.startScreenPosition, Vector2(100.0f, 100.0f));
        EXPECT_NEAR(held.age, i / 60.0f, 1e-5f);
    }
    Frames(3);  // still, still held
    // Five frames with moves plus three without: a finger needs no movement to be held.
    EXPECT_EQ(Count("held"), 8);
    EXPECT_EQ(Last("held")->ScreenDelta(), Vector2::zero);
    InputSource::PointerUp(2, 150.0f, 100.0f);  // 9 frames and 50 px: a swipe
    // The first of these frames handles the release; the other three show that no "held" follows
    // it.
    Frames(4);
    EXPECT_EQ(Count("held"), 8);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"up", "swipe"}));
}

TEST_F(Gestures, EveryEventOfOneFrameCountsInOrder) {
    // Two whole clicks between two frames: both are taps.
    InputSource::PointerDown(0, 10.0f, 10.0f);
    InputSource::PointerUp(0, 10.0f, 10.0f);
    InputSource::PointerDown(0, 12.0f, 10.0f);
    InputSource::PointerUp(0, 12.0f, 10.0f);
    Frames(1);
    // Events come in the order they were fed, not grouped by kind, and each click is finished
    // before the next begins.
    EXPECT_EQ(Names(), (std::vector<std::string>{"down", "up", "tap", "down", "up", "tap"}));
    EXPECT_EQ(seen[0].finger.screenPosition, Vector2(10.0f, 10.0f));
    // Index 3 is the second click's "down", since the first click filled 0 to 2. It keeps its own
    // position although both were handled in one frame.
    EXPECT_EQ(seen[3].finger.screenPosition, Vector2(12.0f, 10.0f));

    // A flick that starts and ends between two frames is a swipe measured from where it went down.
    seen.clear();
    InputSource::PointerDown(0, 100.0f, 100.0f);
    InputSource::PointerMove(0, 140.0f, 100.0f);
    InputSource::PointerUp(0, 200.0f, 100.0f);
    Frames(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"down", "up", "swipe"}));
    EXPECT_EQ(seen[0].finger.screenPosition, Vector2(100.0f, 100.0f));
    // The distance runs from press to release, 200 - 100. The move in between raises no event of
    // its own, and the age is 0 because no frame passed.
    EXPECT_EQ(Last("swipe")->SwipeScreenDelta(), Vector2(100.0f, 0.0f));
    EXPECT_EQ(Last("swipe")->age, 0.0f);
}

TEST_F(Gestures, NothingHappensBeforeTheNextFrame) {
    InputSource::PointerDown(1, 50.0f, 50.0f);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Input::touchCount(), 0);
    Frames(1);
    EXPECT_EQ(Names(), std::vector<std::string>{"down"});
}

TEST_F(Gestures, CancelReleasesWithoutATapOrSwipe) {
    InputSource::PointerDown(1, 50.0f, 50.0f);
    Frames(2);
    // The finger has not moved and is only a frame old, so a normal release here would have been a
    // tap.
    InputSource::PointerCancel(1);
    Frames(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"down", "held", "up"}));
    EXPECT_TRUE(Last("up")->canceled);
    EXPECT_FALSE(Last("down")->canceled);
}

TEST_F(Gestures, TwoFingersAtOnceAreIndependent) {
    InputSource::PointerDown(1, 100.0f, 100.0f);
    InputSource::PointerDown(2, 900.0f, 500.0f);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // Finger 1 is held in rounds 1 to 4 and released in round 5, hence four "held" in its list
        // against ten for finger 2.
        InputSource::PointerMove(2, 900.0f + 10.0f * i, 500.0f);  // finger 2 drags right
        if (i == 5) InputSource::PointerUp(1, 105.0f, 100.0f);   // finger 1 taps meanwhile
        Frames(1);
    }
    EXPECT_EQ(Names(1), (std::vector<std::string>{"down", "held", "held", "held", "held", "up", "tap"}));
    EXPECT_EQ(Count("held", 2), 10);
    // Last does not filter by finger; this is finger 2's event because finger 1 has been up since
    // round 5.
    const Finger &drag = *Last("held");
    EXPECT_EQ(drag.index, 2);
    EXPECT_EQ(drag.startScreenPosition, Vector2(900.0f, 500.0f));
    EXPECT_EQ(drag.screenPosition, Vector2(1000.0f, 500.0f));
    EXPECT_EQ(Last("tap")->startScreenPosition, Vector2(100.0f, 100.0f));

    // Finger 2's release, 11 frames after its press and 400 px on, is a swipe of its own.
    InputSource::PointerUp(2, 1300.0f, 500.0f);
    Frames(1);
    EXPECT_EQ(Names(2).back(), "swipe");
    EXPECT_EQ(Last("swipe")->startScreenPosition, Vector2(900.0f, 500.0f));
    EXPECT_EQ(Count("swipe"), 1);
    EXPECT_EQ(Count("tap"), 1);
}

TEST_F(Gestures, SameFingerIdPressedAgainIsAFreshFinger) {
    InputSource::PointerDown(1, 0.0f, 0.0f);
    Frames(40);
    InputSource::PointerUp(1, 0.0f, 0.0f);
    // The release and the new press fall into the same frame, so start position and age must be
    // reset between two events of one frame.
    InputSource::PointerDown(1, 500.0f, 500.0f);
    Frames(2);
    const Finger &held = *Last("held");
    EXPECT_EQ(held.startScreenPosition, Vector2(500.0f, 500.0f));
    // One frame after the second press; an age carried over from the first would be above 40
    // frames.
    EXPECT_NEAR(held.age, 1.0f / 60.0f, 1e-5f);
    InputSource::PointerUp(1, 500.0f, 500.0f);
    Frames(1);
    EXPECT_EQ(Count("tap"), 1);  // the second press only; the first was a 40-frame hold
}

TEST_F(Gestures, ListenersAddedDuringAnEventStartWithTheNextOne) {
    int late = 0;
    bool added = false;
    // The next event counts even within the same frame. The flag keeps finger 2's "down" from
    // adding another listener, which would blur the count.
    gestures->onFingerDown.AddListener([&](const Finger &) {
        if (added) return;
        added = true;
        gestures->onFingerDown.AddListener([&](const Finger &) { ++late; });
    });
    InputSource::PointerDown(1, 0.0f, 0.0f);
    InputSource::PointerDown(2, 0.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(late, 1);  // finger 2's down, not finger 1's
}

}  // namespace
}  // namespace arena
