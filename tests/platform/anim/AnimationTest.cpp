// The simple clip player: automatic start, stop and rewind, time and speed, events.
#include "platform/anim/Animation.h"

#include "AnimRig.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

// Drives an Animation component through whole scene frames and checks where it leaves the yaw of
// the child "Tip". Each test gets a fresh scene with "Wand", its child "Tip" and an event log on
// the wand itself, then calls Add once to attach the player. From there RunFrames moves time on by
// 1/60 s a frame and Tick by a chosen step, after which pose, clip time and logged events are
// compared with values worked out from the clip.
class AnimationTest : public ::testing::Test {
protected:
    TestScene t;
    SceneObject *item = nullptr;
    AnimEventLog *log = nullptr;

    void SetUp() override {
        item = &t.Create("Wand");
        t.Create("Tip", item);
        log = &item->AddComponent<AnimEventLog>();
    }
    // The clip is set before the component becomes enabled, as scene data does it.
    Animation &Add(AnimationClipHandle clip, bool automatic) {
        SceneObject &holder = t.Create("Holder");
        // An inactive parent keeps the new component from being enabled inside AddComponent, so
        // clip and playAutomatically are both in place when SetActive(true) enables it.
        holder.SetActive(false);
        item->transform().SetParent(&holder.transform(), false);
        Animation &a = item->AddComponent<Animation>();
        a.clip = std::move(clip);
        a.playAutomatically = automatic;
        holder.SetActive(true);
        return a;
    }
    float TipYaw() const { return YawOf(*item, "Tip"); }
};

TEST_F(AnimationTest, PlaysAutomaticallyWhenEnabledAndStopKeepsThePose) {
    Animation &a = Add(YawClip("t/spin", 1.0f, true, {"Tip"}, 90.0f), true);
    EXPECT_TRUE(a.isPlaying());
    // 30 frames are 0.5 s, half of a 1 s turn to 90 degrees, hence 45.
    t.RunFrames(30);
    EXPECT_NEAR(TipYaw(), 45.0f, 0.01f);
    EXPECT_NEAR(a.time(), 0.5f, 1e-4f);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FLOAT_EQ(a.time(), 0.0f);
    // Stop puts the time back to 0 but leaves the bone alone; ten more frames show that nothing
    // writes the pose at time 0 afterwards.
    t.RunFrames(10);
    EXPECT_NEAR(TipYaw(), 45.0f, 0.01f);
}

TEST_F(AnimationTest, WithoutPlayAutomaticallyItWaitsForPlay) {
    Animation &a = Add(YawClip("t/spin", 1.0f, true, {"Tip"}, 90.0f), false);
    t.RunFrames(10);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_NEAR(TipYaw(), 0.0f, 0.01f);
    EXPECT_TRUE(a.Play());
    t.RunFrames(15);
    EXPECT_NEAR(TipYaw(), 22.5f, 0.01f);
}

TEST_F(AnimationTest, AClipThatDoesNotLoopStopsAtItsEndOnItsLastPoseAndRewinds) {
    Animation &a = Add(YawClip("t/swing", 0.5f, false, {"Tip"}, 60.0f), true);
    // 40 frames are about 0.67 s, past the 0.5 s end.
    t.RunFrames(40);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_NEAR(TipYaw(), 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(a.time(), 0.0f);
    a.Play();
    // 0.1 s into a 0.5 s swing to 60 degrees gives 12, so the replay began at 0.
    t.RunFrames(6);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(TipYaw(), 12.0f, 0.01f);
}

TEST_F(AnimationTest, SpeedAndTimeSetTheClipsPosition) {
    Animation &a = Add(YawClip("t/spin", 1.0f, true, {"Tip"}, 90.0f), true);
    a.speed = 2.0f;
    t.RunFrames(6);  // 0.1 s at twice the pace
    EXPECT_NEAR(a.time(), 0.2f, 1e-4f);
    a.SetTime(0.5f);
    // A step of zero length writes the pose for the new time without moving it on.
    t.scene().Tick(0.0f);
    EXPECT_NEAR(TipYaw(), 45.0f, 0.01f);
    a.speed = -1.0f;
    t.RunFrames(12);  // back 0.2 s
    EXPECT_NEAR(a.time(), 0.3f, 1e-4f);
}

TEST_F(AnimationTest, PlayingAnotherClipStartsItFromItsStart) {
    Animation &a = Add(YawClip("t/spin", 1.0f, true, {"Tip"}, 90.0f), true);
    t.RunFrames(30);
    AnimationClipHandle other = YawClip("t/nod", 1.0f, true, {"Tip"}, -60.0f);
    EXPECT_TRUE(a.Play(other));
    EXPECT_EQ(a.playingClip(), other.get());
    EXPECT_FLOAT_EQ(a.time(), 0.0f);
    t.RunFrames(15);
    EXPECT_NEAR(TipYaw(), -15.0f, 0.01f);
    // The one playing goes on where it is.
    EXPECT_TRUE(a.Play(other));
    EXPECT_NEAR(a.time(), 0.25f, 1e-4f);
    EXPECT_FALSE(a.Play(nullptr));
}

TEST_F(AnimationTest, EventsFireOncePerPassAcrossLongFramesAndTheLoopsEnd) {
    auto clip = YawClip("t/beat", 1.0f, true, {"Tip"}, 30.0f);
    clip->AddEvent(0.0f, "AnimationMessage", "start");
    clip->AddEvent(0.75f, "AnimationMessage", "beat");
    Animation &a = Add(clip, true);
    t.scene().Tick(0.5f);   // 0 -> 0.5
    t.scene().Tick(3.0f);   // 0.5 -> 3.5: beat, start, beat, start, beat, start
    t.scene().Tick(0.45f);  // 3.5 -> 3.95: beat
    t.scene().Tick(0.1f);   // 3.95 -> 4.05: start
    const std::vector<std::string> expected = {"start", "beat", "start", "beat", "start", "beat", "start", "beat", "start"};
    EXPECT_EQ(log->args, expected);
    // A full second would pass both events, so an unchanged count shows that a disabled player
    // fires nothing.
    a.SetEnabled(false);
    t.scene().Tick(1.0f);
    EXPECT_EQ(log->args.size(), expected.size());
}

TEST_F(AnimationTest, AOneShotPlayedAgainAfterItsEndFiresItsEventsAgain) {
    auto clip = YawClip("t/once", 0.5f, false, {"Tip"}, 30.0f);
    // The event sits exactly on the clip's end, so it has to fire in the same step that stops the
    // clip.
    clip->AddEvent(0.5f, "AnimationMessage", "end");
    Animation &a = Add(clip, true);
    t.RunSeconds(0.6f);
    ASSERT_EQ(log->Count("end"), 1);
    EXPECT_FALSE(a.isPlaying());
    a.Play();
    t.RunSeconds(0.6f);
    EXPECT_EQ(log->Count("end"), 2);
}

}  // namespace
}  // namespace arena
