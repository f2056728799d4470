// When a playing clip's events fire: once per pass of their time, in order, whatever the step size.
#include "platform/anim/ClipPlayback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace arena {
namespace {

struct EventCase {
    const char *name;
    bool loop;
    std::vector<std::pair<float, const char *>> events;  // time, arg
    float start;                                          // seconds
    std::vector<float> steps;                             // dt of each Advance
    std::string expected;                                 // args fired, in order, one letter each
};

void PrintTo(const EventCase &c, std::ostream *os) { *os << c.name; }

class EventsPerPass : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventsPerPass, FireOnceEachTimeTheirTimeIsPassed) {
    const EventCase &c = GetParam();
    auto clip = std::make_shared<AnimationClip>("test/events", 1.0f, c.loop);
    for (const auto &[time, arg] : c.events) clip->AddEvent(time, "AnimationMessage", arg);
    ClipPlayback play;
    play.Start(clip, c.start);
    std::vector<ClipPlayback::Fired> fired;
    for (float dt : c.steps) play.Advance(dt, fired);
    std::string got;
    for (const auto &f : fired) got += f.event->arg;
    EXPECT_EQ(got, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventsPerPass,
    ::testing::Values(
        // The start time itself counts as passed by the first step, even a step of zero.
        EventCase{"time 0 on the first step", true, {{0.0f, "a"}, {0.5f, "b"}}, 0.0f, {0.25f, 0.25f, 0.25f}, "ab"},
        EventCase{"zero first step", false, {{0.0f, "a"}}, 0.0f, {0.0f, 0.0f, 0.1f}, "a"},
        EventCase{"start later skips earlier", false, {{0.2f, "a"}, {0.6f, "b"}}, 0.4f, {0.5f}, "b"},
        EventCase{"landing exactly on an event", false, {{0.5f, "a"}}, 0.0f, {0.5f, 0.1f, 0.1f}, "a"},
        // A step across the loop's end: the rest of this pass, then the start of the next, in time order.
        EventCase{"wrap-around", true, {{0.1f, "z"}, {0.2f, "x"}, {0.9f, "y"}}, 0.0f, {0.4f, 0.75f}, "zxyz"},
        EventCase{"every pass of a loop", true, {{0.0f, "a"}, {0.5f, "b"}}, 0.0f, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, "ababa"},
        EventCase{"end and start of a loop both", true, {{0.0f, "s"}, {1.0f, "e"}}, 0.0f, {0.5f, 0.5f, 0.5f}, "ses"},
        EventCase{"step longer than the loop", true, {{0.2f, "x"}, {0.7f, "y"}}, 0.0f, {2.5f}, "xyxyx"},
        EventCase{"step longer than a clip that stops", false, {{0.2f, "x"}, {0.7f, "y"}}, 0.0f, {5.0f, 5.0f}, "xy"},
        EventCase{"event at the end of a clip that stops", false, {{1.0f, "e"}}, 0.0f, {0.6f, 0.6f, 0.6f}, "e"},
        EventCase{"backwards through the loop's start", true, {{0.2f, "x"}, {0.9f, "y"}}, 0.3f, {-0.5f}, "xy"},
        EventCase{"backwards to the start of a clip that stops", false, {{0.2f, "x"}, {0.5f, "y"}}, 0.6f, {-2.0f, -1.0f}, "yx"}));

TEST(ClipPlayback, SetTimeFiresTheEventThereAgainButNotThoseSkipped) {
    auto clip = std::make_shared<AnimationClip>("test/events", 1.0f, false);
    clip->AddEvent(0.0f, "M", "a");
    clip->AddEvent(0.5f, "M", "b");
    ClipPlayback play;
    play.Start(clip, 0.0f);
    std::vector<ClipPlayback::Fired> fired;
    play.Advance(0.1f, fired);
    play.SetTime(0.8f);  // past "b" without playing through it
    play.Advance(0.1f, fired);
    play.SetTime(0.0f);
    play.Advance(0.1f, fired);
    std::string got;
    for (const auto &f : fired) got += f.event->arg;
    EXPECT_EQ(got, "aa");
}

TEST(ClipPlayback, LoopingTimeWrapsAndCountsPassesWhileAStoppingClipHoldsAtItsEnd) {
    auto loop = std::make_shared<AnimationClip>("test/loop", 2.0f, true);
    auto once = std::make_shared<AnimationClip>("test/once", 2.0f, false);
    ClipPlayback a, b;
    a.Start(loop, 0.0f);
    b.Start(once, 0.0f);
    std::vector<ClipPlayback::Fired> fired;
    a.Advance(5.0f, fired);
    b.Advance(5.0f, fired);
    EXPECT_FLOAT_EQ(a.time(), 1.0f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 2.5f);
    EXPECT_FALSE(a.AtEnd(true));
    EXPECT_FLOAT_EQ(b.time(), 2.0f);
    EXPECT_FLOAT_EQ(b.normalizedTime(), 1.0f);
    EXPECT_TRUE(b.AtEnd(true));
}

}  // namespace
}  // namespace arena
