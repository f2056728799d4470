/*
 * Feeds raw pointer events through the input source, runs frames, and checks which gesture events
 * come out and in what order. The hit test installed by the fixture decides at the press whether a
 * finger belongs to the UI or to the game, and that choice holds until release. Pointer calls
 * merely queue input, so events are expected after the next Frames call.
 */
#include "platform/input/TouchGestures.h"

#include "platform/input/InputFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

/// A UI with one interactable control in the bottom-left 200 x 200 px.
class UiPress : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Installed after the base SetUp, which has to create gestures first. Recording the points
        // lets a test check how often and where the UI was asked.
        gestures->SetUiHitTest([this](Vector2 p) {
            asked.push_back(p);
            return buttonThere && p.x < 200.0f && p.y < 200.0f;
        });
    }

    std::vector<Vector2> asked;
    bool buttonThere = true;
};

TEST_F(UiPress, PressStartedOnAControlGoesToTheUiUntilReleasedWhereverItMoves) {
    InputSource::PointerDown(0, 100.0f, 100.0f);
    Frames(1);
    InputSource::PointerMove(0, 150.0f, 100.0f);
    Frames(1);
    buttonThere = false;  // the control going away mid-press does not hand the press to the game
    InputSource::PointerMove(0, 800.0f, 600.0f);
    // One move spread over three frames gives one uiMove; the two frames without motion add
    // nothing.
    Frames(3);
    EXPECT_TRUE(Input::GetMouseButton(0));  // polling still sees the raw button
    InputSource::PointerUp(0, 800.0f, 600.0f);
    Frames(1);

    EXPECT_EQ(Names(), (std::vector<std::string>{"uiDown", "uiMove", "uiMove", "uiUp"}));
    for (const Seen &s : seen) EXPECT_TRUE(s.finger.isOverUi) << s.event;
    EXPECT_EQ(seen[1].finger.screenPosition, Vector2(150.0f, 100.0f));
    EXPECT_EQ(Last("uiUp")->screenPosition, Vector2(800.0f, 600.0f));
    EXPECT_EQ(Last("uiUp")->startScreenPosition, Vector2(100.0f, 100.0f));
    EXPECT_FALSE(Last("uiUp")->canceled);
    EXPECT_EQ(asked, std::vector<Vector2>{Vector2(100.0f, 100.0f)});  // asked once, where it went down

    // The same finger pressed again away from the UI is the game's.
    seen.clear();
    // Down and up before a single frame must still yield both events, followed by the tap.
    InputSource::PointerDown(0, 800.0f, 600.0f);
    InputSource::PointerUp(0, 800.0f, 600.0f);
    Frames(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"down", "up", "tap"}));
}

TEST_F(UiPress, QuickTapOnAControlIsNoGameTap) {
    InputSource::PointerDown(1, 50.0f, 50.0f);
    InputSource::PointerUp(1, 50.0f, 50.0f);
    // The second frame would expose a tap reported late.
    Frames(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"uiDown", "uiUp"}));
}

TEST_F(UiPress, PressStartedOffTheUiStaysTheGamesOverAControl) {
    InputSource::PointerDown(1, 800.0f, 600.0f);
    Frames(1);
    InputSource::PointerMove(1, 100.0f, 100.0f);
    Frames(1);
    InputSource::PointerUp(1, 100.0f, 100.0f);
    Frames(1);
    // The move frame shows up as held, and the long travel ends in a swipe instead of a tap. No
    // uiUp appears, although the release is over the control.
    EXPECT_EQ(Names(), (std::vector<std::string>{"down", "held", "up", "swipe"}));
    for (const Seen &s : seen) EXPECT_FALSE(s.finger.isOverUi) << s.event;
}

TEST_F(UiPress, UiFingerAndGameFingerAtOnce) {
    InputSource::PointerDown(1, 100.0f, 100.0f);  // on the control
    InputSource::PointerDown(2, 900.0f, 900.0f);  // in the arena
    // The second frame produces held for the resting game finger, while the resting UI finger
    // reports nothing.
    Frames(2);
    InputSource::PointerUp(1, 100.0f, 100.0f);
    InputSource::PointerUp(2, 900.0f, 900.0f);
    Frames(1);
    // Filtering by finger id keeps the check independent of how the two fingers' events
    // interleave.
    EXPECT_EQ(Names(1), (std::vector<std::string>{"uiDown", "uiUp"}));
    EXPECT_EQ(Names(2), (std::vector<std::string>{"down", "held", "up", "tap"}));
}

TEST_F(UiPress, CanceledUiPressReachesTheUiMarkedCanceled) {
    InputSource::PointerDown(1, 100.0f, 100.0f);
    Frames(1);
    // A cancel has no event name of its own: it closes the press as uiUp, and the canceled flag
    // tells it from a real release.
    InputSource::PointerCancel(1);
    Frames(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"uiDown", "uiUp"}));
    EXPECT_TRUE(Last("uiUp")->canceled);
}

}  // namespace
}  // namespace arena
