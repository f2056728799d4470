/*
 * Checks the polled side of pointer input: the touch list with its phases, deltas and tap counts,
 * and the mouse that doubles as finger 0. Tests queue pointer events through InputSource, run a
 * frame and read Input. Phase sequences are written as tables of TouchStep, which RunSteps plays
 * one frame at a time. Unlike the gesture events, a touch shows just one phase a frame, so a press
 * and release fed together take two frames to appear.
 */
#include "platform/input/Input.h"

#include "platform/input/InputFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace arena {
namespace {

using RawTouch = InputFixture;

// An empty `feed` is a frame without input. With a count of 0 the phase and vectors are not
// compared and merely fill the row.
struct TouchStep {
    std::function<void()> feed;  // before the frame
    int count;                   // touches seen in the frame
    TouchPhase phase;
    Vector2 position, delta;
};

// The frame runner is passed in because Frames is a protected member of the fixture, out of reach
// for a free function.
void RunSteps(const TouchStep *steps, int n, const std::function<void()> &frame) {
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        const TouchStep &s = steps[i];
        if (s.feed) s.feed();
        frame();
        ASSERT_EQ(Input::touchCount(), s.count);
        // With no touches, GetTouch(0) would be out of range and log a message.
        if (s.count == 0) continue;
        const Touch t = Input::GetTouch(0);
        // The id is fixed, so every table played here has to use pointer 3.
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
}

TEST_F(RawTouch, PhasesRunBeganMovedStationaryEnded) {
    using P = TouchPhase;
    // Delta is the sum of a frame's moves: from (10, 20) to (18, 24) is (8, 4). A move to the same
    // place stays Stationary, and Ended still carries the last stretch, 30 - 18 = 12.
    const TouchStep steps[] = {
        {[] { InputSource::PointerDown(3, 10.0f, 20.0f); }, 1, P::Began, {10, 20}, {0, 0}},
        {nullptr, 1, P::Stationary, {10, 20}, {0, 0}},
        {[] {
             InputSource::PointerMove(3, 15.0f, 20.0f);
             InputSource::PointerMove(3, 18.0f, 24.0f);
         },
         1, P::Moved, {18, 24}, {8, 4}},
        {nullptr, 1, P::Stationary, {18, 24}, {0, 0}},
        {[] { InputSource::PointerMove(3, 18.0f, 24.0f); }, 1, P::Stationary, {18, 24}, {0, 0}},
        {[] { InputSource::PointerUp(3, 30.0f, 24.0f); }, 1, P::Ended, {30, 24}, {12, 0}},
        {nullptr, 0, P::Began, {}, {}},
    };
    RunSteps(steps, std::size(steps), [this] { Frames(1); });
}

TEST_F(RawTouch, PressAndReleaseInOneFrameShowsBeganThenEnded) {
    using P = TouchPhase;
    const TouchStep steps[] = {
        {[] {
             // The release is held back for a frame; otherwise code that polls once a frame would
             // miss Began or Ended.
             InputSource::PointerDown(3, 40.0f, 40.0f);
             InputSource::PointerUp(3, 40.0f, 40.0f);
         },
         1, P::Began, {40, 40}, {0, 0}},
        {nullptr, 1, P::Ended, {40, 40}, {0, 0}},
        {nullptr, 0, P::Began, {}, {}},
    };
    RunSteps(steps, std::size(steps), [this] { Frames(1); });
}

TEST_F(RawTouch, CancelShowsCanceledForOneFrame) {
    using P = TouchPhase;
    const TouchStep steps[] = {
        {[] { InputSource::PointerDown(3, 5.0f, 5.0f); }, 1, P::Began, {5, 5}, {0, 0}},
        {[] { InputSource::PointerCancel(3); }, 1, P::Canceled, {5, 5}, {0, 0}},
        {nullptr, 0, P::Began, {}, {}},
    };
    RunSteps(steps, std::size(steps), [this] { Frames(1); });
}

// An index is not an identity. Finger 7 keeps slot 0 in the frame it ends, then the others move
// down one, so a finger has to be followed by its fingerId.
TEST_F(RawTouch, TouchesListInPressOrderAndEndIndependently) {
    InputSource::PointerDown(7, 1.0f, 1.0f);
    InputSource::PointerDown(2, 2.0f, 2.0f);
    Frames(1);
    InputSource::PointerDown(0, 3.0f, 3.0f);  // the mouse joins as finger 0
    InputSource::PointerUp(7, 1.0f, 1.0f);
    InputSource::PointerMove(2, 4.0f, 2.0f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

// No pointer is down, so even index 0 is out of range; the caller gets a touch with id -1 and one
// logged message.
TEST_F(RawTouch, OutOfRangeTouchIsReportedNotUndefined) {
    LogCapture log;
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(log.CountContaining({"GetTouch(0)"}), 1);
}

TEST_F(RawTouch, TapCountGrowsForQuickTapsOnOneSpot) {
    struct Press {
        float x;
        int framesBefore;  // idle frames between the frame of the previous release and that of this press
        int tapCount;
    };
    const Press presses[] = {
        {100, 0, 1},
        {100, 5, 2},
        {110, 5, 3},   // 10 px off still counts as the same spot
        {100, 30, 1},  // 31 frames after the last release: too late
        {100, 29, 2},  // 30 frames, 0.5 s: just in time
        {300, 1, 1},   // elsewhere
    };
    for (const Press &p : presses) {
        SCOPED_TRACE("press at " + std::to_string(p.x));
        // The press gets a frame of its own after these, so the gap since the last release is
        // framesBefore + 1: 29 gives 30 frames and still counts, 30 gives 31 and starts again at
        // 1.
        Frames(p.framesBefore);
        InputSource::PointerDown(1, p.x, 100.0f);
        Frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, p.tapCount);
        // The release comes one frame after the press, at the same place, which keeps each press a
        // quick tap for the next one to build on.
        InputSource::PointerUp(1, p.x, 100.0f);
        Frames(1);
    }
}

TEST_F(RawTouch, MouseIsFingerZeroAndItsPositionFollowsWithoutAButton) {
    InputSource::PointerMove(0, 300.0f, 200.0f);
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(300.0f, 200.0f, 0.0f));
    // Moving without a button updates the position but makes no touch and raises no gesture event.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(seen.empty());

    InputSource::PointerDown(0, 310.0f, 200.0f);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // A release carries a position as well, and the mouse must end up there without a separate
    // move.
    InputSource::PointerUp(0, 330.0f, 210.0f);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(330.0f, 210.0f, 0.0f));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A touch finger moving does not drag the mouse along.
    InputSource::PointerDown(1, 5.0f, 5.0f);
    // Finger 1 is down and moving, yet both the mouse position and button 0 must stay as the last
    // mouse release left them.
    InputSource::PointerMove(1, 9.0f, 5.0f);
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(330.0f, 210.0f, 0.0f));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace arena
