/*
 * Exercises tweens from creation to their end. A call on Tweens registers the motion with the
 * scene's TweenSystem, scene ticks advance it and write the value, and the returned Tween handle
 * configures, queries or kills it. Values midway are compared with a tolerance because time is a
 * sum of rounded 1/60 s steps, while end values are mostly checked exactly. Handles are also used
 * after their tween has ended, when they must have no effect.
 */
#include "platform/tween/Tween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/MathExpect.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace arena {
namespace {

using TweenTest = TweenFixture;

// Covers the whole life of a plain move: halfway, one frame before the end, the end, and a second
// afterwards.
TEST_F(TweenTest, MoveIsHalfwayAtHalfTimeAndExactlyOnTargetAtTheDuration) {
    Transform &t = Make("Mover", {2.0f, 0.0f, -1.0f});
    EXPECT_EQ(scene.GetSystem<TweenSystem>(), nullptr);
    int completed = 0;
    Tween tween = Tweens::Move(t, {8.0f, 3.0f, 5.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    ASSERT_NE(scene.GetSystem<TweenSystem>(), nullptr);  // added on first use

    Run(0.5f);
    EXPECT_TRUE(VectorNear(t.position(), {5.0f, 1.5f, 2.0f}, 1e-4f));
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
    // Brings the total to 59 of 60 frames, where x is 2 + 6 * 59 / 60 = 7.9. The tween must still
    // be active there, so that the next frame is the one that completes it.
    Frames(29);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_LT(t.position().x, 7.95f);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.position().x, 8.0f);
    EXPECT_EQ(t.position().y, 3.0f);
    EXPECT_EQ(t.position().z, 5.0f);
    EXPECT_EQ(completed, 1);
    // Ticking on must neither run the callback again nor move the object.
    Run(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.position(), Vector3(8.0f, 3.0f, 5.0f));
}

// All three travel from 0 to 8, which keeps their half-time values well apart. For the default, 1
// - 0.5 * 0.5 = 0.75 of the way gives 6.
TEST_F(TweenTest, EaseShapesTheProgress) {
    Transform &linear = Make("Linear");
    Transform &cubic = Make("Cubic");
    Transform &unset = Make("Default");
    Tweens::MoveLocal(linear, {8.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocal(cubic, {8.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::OutCubic);
    Tweens::MoveLocal(unset, {8.0f, 0.0f, 0.0f}, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(linear.localPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(cubic.localPosition().x, 7.0f, 1e-4f);   // 7/8 of the way
    EXPECT_NEAR(unset.localPosition().x, 6.0f, 1e-4f);   // OutQuad unless told otherwise
}

// The parent sits at x = 10, so the same target means different places: world x = 12 is local 2,
// while local x = 12 is world 22. MoveY takes a world height and leaves x and z as they were.
TEST_F(TweenTest, MoveIsWorldSpaceAndMoveLocalIsParentSpace) {
    Transform &parent = Make("Parent", {10.0f, 0.0f, 0.0f});
    Transform &world = Make("World", {}, &parent);
    Transform &local = Make("Local", {}, &parent);
    Transform &height = Make("Height", {1.0f, 0.0f, 2.0f}, &parent);
    Tweens::Move(world, {12.0f, 1.0f, 0.0f}, 0.5f);
    Tweens::MoveLocal(local, {12.0f, 1.0f, 0.0f}, 0.5f);
    Tweens::MoveY(height, 4.0f, 0.5f);
    Run(0.5f);
    EXPECT_TRUE(VectorNear(world.localPosition(), {2.0f, 1.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(VectorNear(local.position(), {22.0f, 1.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(VectorNear(height.position(), {11.0f, 4.0f, 2.0f}, 1e-5f));
}

// The delay comes on top of the duration, so this tween ends 1.5 s after it was made.
TEST_F(TweenTest, DelayHoldsTheTweenAndThenItPlaysItsFullDuration) {
    Transform &t = Make("Late");
    Tween tween = Tweens::MoveLocal(t, {6.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    // While it waits, a tween is active but not playing, and its elapsed time stays 0 because the
    // delay is not counted.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    Run(0.75f);  // 0.5 s into the play
    EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-4f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.localPosition().x, 6.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenBegins) {
    // Moved by someone else while the tween waits: it starts from where the object is then.
    Transform &waiting = Make("Waiting");
    Tweens::MoveLocal(waiting, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    waiting.SetLocalPosition({4.0f, 0.0f, 0.0f});
    // One second has passed, half of it waiting, so the tween is halfway from 4 to 10, at 7. A
    // start read at creation would give 5.
    Run(0.75f);
    EXPECT_NEAR(waiting.localPosition().x, 7.0f, 1e-4f);

    // Queued behind another tween with a delay: the second leg starts where the first ended.
    Transform &queued = Make("Queued");
    Tweens::MoveLocal(queued, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // Both legs are created now, and the delay equals the first leg's duration. At 1.5 s the
    // second is halfway from (4, 0) to (4, 4); had it read its start at creation, x would be 2.
    // The first leg must write its end before the second reads its start.
    Tweens::MoveLocal(queued, {4.0f, 4.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    Run(1.5f);
    EXPECT_TRUE(VectorNear(queued.localPosition(), {4.0f, 2.0f, 0.0f}, 1e-4f));

    // Relative: the offset is added to the start read after the delay.
    Transform &relative = Make("Relative", {1.0f, 0.0f, 0.0f});
    // The object is moved to x = 3 after this call, so adding the offset gives (3, 2); using the
    // position at creation would give (1, 2).
    Tweens::MoveLocal(relative, {0.0f, 2.0f, 0.0f}, 0.5f).SetRelative().SetDelay(0.25f);
    relative.SetLocalPosition({3.0f, 0.0f, 0.0f});
    Run(1.0f);
    EXPECT_TRUE(VectorNear(relative.localPosition(), {3.0f, 2.0f, 0.0f}, 1e-5f));
}

// `loops` counts plays, not repeats, and -1 runs without end. `finished` tells whether the tween
// is over at time `at`.
struct LoopCase {
    LoopType type;
    int loops;
    float at;  // seconds; one play lasts 1 s
    float x;   // expected, tweening 0 -> 4
    bool finished;
};

// Under Yoyo every second play runs backwards. At 1.25 s it is a quarter of the way back, at 3,
// and an even count ends at the start, so two plays finish on 0. At 10.25 s ten plays are done and
// the eleventh runs forward, giving 1; at 11.25 s the twelfth runs back, giving 3.
TEST_F(TweenTest, LoopsRestartOrRunBackAndCompleteOnceAtTheLastPlay) {
    const LoopCase cases[] = {
        {LoopType::Yoyo, 3, 1.0f, 4.0f, false},    {LoopType::Yoyo, 3, 1.25f, 3.0f, false},
        {LoopType::Yoyo, 3, 1.5f, 2.0f, false},    {LoopType::Yoyo, 3, 2.0f, 0.0f, false},
        {LoopType::Yoyo, 3, 2.25f, 1.0f, false},   {LoopType::Yoyo, 3, 3.0f, 4.0f, true},
        {LoopType::Yoyo, 2, 2.0f, 0.0f, true},     {LoopType::Restart, 3, 1.25f, 1.0f, false},
        {LoopType::Restart, 3, 2.75f, 3.0f, false}, {LoopType::Restart, 3, 3.0f, 4.0f, true},
        {LoopType::Yoyo, -1, 10.25f, 1.0f, false}, {LoopType::Yoyo, -1, 11.25f, 3.0f, false},
    };
    for (const LoopCase &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops << " at "
                                        << c.at);
        // A new scene for each case starts its clock at zero, so `at` is the whole time played.
        Scene local;
        Transform &t = local.CreateObject("Looper").transform();
        int completed = 0;
        Tween tween = Tweens::MoveLocal(t, {4.0f, 0.0f, 0.0f}, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completed; });
        const int frames = static_cast<int>(std::lround(c.at * 60.0f));
        for (int i = 0; i < frames; ++i) local.Tick(kFrame);
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(tween.IsActive(), !c.finished);
        EXPECT_EQ(completed, c.finished ? 1 : 0);
        // Two more seconds show that a finished tween holds its value. Cases still running at `at`
        // may complete in this time, which is why the last check allows one completion and not an
        // exact number.
        for (int i = 0; i < 120; ++i) local.Tick(kFrame);
        if (c.finished) {
            EXPECT_EQ(t.localPosition().x, c.x);
        }
        EXPECT_LE(completed, 1);
    }
}

// A plain Kill leaves the value where it is and skips OnComplete; Kill(true) writes the end value
// and runs OnComplete once.
TEST_F(TweenTest, KillStopsInPlaceOrCompletesToTheEnd) {
    Transform &stopped = Make("Stopped");
    Transform &finished = Make("Finished");
    Transform &early = Make("Early", {1.0f, 0.0f, 0.0f});
    int stoppedDone = 0, finishedDone = 0, earlyDone = 0;
    Tween a =
        Tweens::MoveLocal(stopped, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++stoppedDone; });
    Tween b = Tweens::MoveLocal(finished, {4.0f, 0.0f, 0.0f}, 1.0f).SetLoops(3, LoopType::Yoyo).OnComplete([&] {
        ++finishedDone;
    });
    Tween c = Tweens::MoveLocal(early, {2.0f, 0.0f, 0.0f}, 1.0f).SetRelative().SetDelay(5.0f).OnComplete([&] {
        ++earlyDone;
    });
    Run(0.5f);
    a.Kill();
    // Killed in the first of three plays, it must jump to the end of the whole sequence, not of
    // the current play.
    b.Kill(true);
    // The offset 2 is added to the start 1, so the object lands on 3 although the delay has barely
    // begun.
    c.Kill(true);  // still waiting: the start is read now, and the end follows from it
    EXPECT_NEAR(stopped.localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(finished.localPosition().x, 4.0f);  // where the third (forward) play ends
    EXPECT_EQ(early.localPosition().x, 3.0f);
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_EQ(finishedDone, 1);
    EXPECT_EQ(earlyDone, 1);
    // The tween is already over, so completing it again must not raise `finishedDone` to 2.
    b.Kill(true);
    Run(2.0f);
    EXPECT_NEAR(stopped.localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(finishedDone, 1);
    EXPECT_EQ(stoppedDone, 0);
}

// Kill by object ends the tweens made on its transform and those made on the object itself, such
// as the To below, and returns how many it ended.
TEST_F(TweenTest, KillByTargetTakesAnObjectsTransformTweensAndNoOthers) {
    SceneObject &crate = scene.CreateObject("Crate");
    Transform &other = Make("Other");
    float alpha = 1.0f;
    int done = 0;
    Tweens::MoveLocal(crate.transform(), {4.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++done; });
    Tweens::Scale(crate.transform(), 3.0f, 1.0f).OnComplete([&] { ++done; });
    Tweens::To(crate, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f).OnComplete([&] { ++done; });
    Tween untouched = Tweens::MoveLocal(other, {4.0f, 0.0f, 0.0f}, 1.0f);
    Run(0.25f);

    // All three are a quarter through, so the end values checked next can come only from the jump
    // to the end.
    EXPECT_EQ(Tweens::Kill(crate, true), 3);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(crate.transform().localPosition(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(crate.transform().localScale(), Vector3(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_TRUE(untouched.IsActive());
    // Ended tweens are not counted again.
    EXPECT_EQ(Tweens::Kill(crate), 0);
    EXPECT_EQ(Tweens::Kill(other.gameObject()), 1);
    EXPECT_FALSE(untouched.IsActive());
}

// When the target goes, its tweens must end without writing and without OnComplete. The witness,
// which stays alive, shows that other tweens carry on.
TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    SceneObject &doomed = scene.CreateObject("Doomed");
    SceneObject &witness = scene.CreateObject("Witness");
    int completed = 0;
    int writesAfterDestroy = 0;
    bool destroyed = false;
    float value = 0.0f;
    Tween move = Tweens::Move(doomed.transform(), {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
    Tween fade = Tweens::To(
                     doomed, [&] { return value; },
                     [&](float v) {
                         value = v;
                         // Writes are counted only once the flag is up. It is raised after the
                         // frame in which the destruction takes effect, because a write during
                         // that frame is still allowed.
                         if (destroyed) ++writesAfterDestroy;
                     },
                     1.0f, 1.0f)
                     .OnComplete([&] { ++completed; });
    Tween survivor = Tweens::Move(witness.transform(), {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
    Run(0.5f);
    scene.Destroy(doomed);
    Frames(1);  // destruction takes effect at the end of this frame
    destroyed = true;
    Run(1.0f);
    EXPECT_EQ(writesAfterDestroy, 0);
    EXPECT_EQ(completed, 1);  // the witness only
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(survivor.IsActive());
    // Handles may outlive the target: completing through them must not write or call back, and the
    // chained setter must still return a usable handle.
    move.Kill(true);
    fade.SetLoops(-1).Kill(true);
    EXPECT_EQ(completed, 1);
}

// A callback runs in the middle of a tick, so it can kill other tweens and add new ones while the
// system is stepping through them.
TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Transform &first = Make("First");
    Transform &victim = Make("Victim");
    Transform &next = Make("Next");
    int victimDone = 0, nextDone = 0;
    Tween nextLeg;
    Tween victimTween = Tweens::MoveLocal(victim, {9.0f, 0.0f, 0.0f}, 2.0f).OnComplete([&] { ++victimDone; });
    // Declared before it is assigned so that the callback can capture it by reference. The
    // assignment is done before any tick, so the handle is set by the time the callback runs.
    Tween lead;
    lead = Tweens::MoveLocal(first, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        lead.Kill(true);  // itself: already over, must not run this again
        victimTween.Kill();
        Tweens::Kill(next, true);  // nothing there yet
        // Started from inside the step: it reads its start (the end of the first leg) when it begins.
        nextLeg = Tweens::MoveLocal(first, {1.0f, 2.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
        // Created after the Kill on `next`, so that call does not touch it.
        Tweens::MoveLocal(next, {0.0f, 0.0f, 3.0f}, 0.25f).OnComplete([&] { ++nextDone; });
    });
    // Exactly the length of the lead, so its callback runs in the last of these frames and the
    // next leg must still be active afterwards.
    Run(0.5f);
    EXPECT_TRUE(nextLeg.IsActive());
    EXPECT_FALSE(victimTween.IsActive());
    // Recorded instead of written as a number, since it depends on the default ease and on whether
    // the victim was stepped before the lead in that frame.
    const float victimStoppedAt = victim.localPosition().x;
    Run(0.5f);
    EXPECT_EQ(victim.localPosition().x, victimStoppedAt);
    EXPECT_TRUE(VectorNear(first.localPosition(), {1.0f, 2.0f, 0.0f}, 1e-5f));
    EXPECT_EQ(next.localPosition(), Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(victimDone, 0);
    EXPECT_EQ(nextDone, 1);
}

// Neither a handle whose tween has ended nor one that never had a tween may cause any effect.
TEST_F(TweenTest, FinishedHandlesAndEmptyHandlesDoNothing) {
    Transform &t = Make("Done");
    int completed = 0;
    Tween tween = Tweens::MoveLocal(t, {2.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] { ++completed; });
    Run(0.5f);
    ASSERT_EQ(completed, 1);
    bool lateCallback = false;
    // Endless loops, a new delay or a new callback must not bring the finished tween back.
    tween.SetLoops(-1).SetDelay(1.0f).OnComplete([&] { lateCallback = true; }).SetRelative();
    tween.Kill(true);
    // A tween that was still writing would pull x away from 7.
    t.SetLocalPosition({7.0f, 0.0f, 0.0f});
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(lateCallback);
    EXPECT_EQ(t.localPosition().x, 7.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(tween.Elapsed(), 0.0f);

    Tween empty;
    empty.SetEase(Ease::InQuad).SetLoops(2).Kill(true);
    EXPECT_FALSE(empty.IsActive());
}

// The To overloads read the start through the getter and write through the setter. Both capture
// locals by reference, so those variables must outlive the tweens; here the tweens finish within
// the test body.
TEST_F(TweenTest, ValueTweensDriveEachValueType) {
    SceneObject &panel = scene.CreateObject("Panel");
    float alpha = 1.0f;
    Vector2 anchor{0.0f, 0.0f};
    Vector3 offset{1.0f, 1.0f, 1.0f};
    Color tint = Color::white;
    Tweens::To(panel, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(panel, [&] { return anchor; }, [&](Vector2 v) { anchor = v; }, Vector2(10.0f, -4.0f), 1.0f)
        .SetEase(Ease::Linear);
    // This one is given the transform as its target, where the others are given the object.
    Tweens::To(
        panel.transform(), [&] { return offset; }, [&](Vector3 v) { offset = v; }, Vector3(3.0f, 1.0f, -1.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(panel, [&] { return tint; }, [&](Color c) { tint = c; }, Color(0.0f, 0.5f, 1.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    EXPECT_TRUE(Vector2::Distance(anchor, {5.0f, -2.0f}) < 1e-4f) << anchor;
    EXPECT_TRUE(VectorNear(offset, {2.0f, 1.0f, 0.0f}, 1e-4f));
    // Halfway from white (1, 1, 1, 1) to (0, 0.5, 1, 0), with alpha blended like the other
    // components.
    const Color halfTint(0.5f, 0.75f, 1.0f, 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(tint[i], halfTint[i], 1e-4f) << "component " << i;
    Run(0.5f);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(anchor, Vector2(10.0f, -4.0f));
    EXPECT_EQ(offset, Vector3(3.0f, 1.0f, -1.0f));
    EXPECT_EQ(tint, Color(0.0f, 0.5f, 1.0f, 0.0f));
}

// Slots of finished tweens must be reused. One new tween a frame, each lasting 0.1 s or about six
// frames, keeps no more than seven alive, so after the first 60 frames another 600 must add no
// slot.
TEST_F(TweenTest, StorageStopsGrowingUnderASteadyStreamOfTweens) {
    Transform &t = Make("Busy");
    // Added by hand before the first tween, so the test holds a reference to the system that the
    // tweens then use.
    TweenSystem &system = scene.AddSystem(std::make_unique<TweenSystem>());
    auto frameWithNewTween = [&](int frame) {
        Tweens::MoveLocal(t, {static_cast<float>(frame % 7), 0.0f, 0.0f}, 0.1f);
        scene.Tick(kFrame);
    };
    for (int i = 0; i < 60; ++i) frameWithNewTween(i);
    const std::size_t warmed = system.slotCount();
    for (int i = 60; i < 660; ++i) frameWithNewTween(i);
    EXPECT_EQ(system.slotCount(), warmed);
    EXPECT_LE(system.activeCount(), 7);
    // Twelve frames without new tweens, twice the length of one, are enough to empty the system.
    Run(0.2f);
    EXPECT_EQ(system.activeCount(), 0);
}

}  // namespace
}  // namespace arena
