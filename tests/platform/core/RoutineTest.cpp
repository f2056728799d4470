/*
 * Checks when coroutine routines owned by a component start, resume and end. StartRoutine runs the
 * first step at once, up to its first co_await; later steps run once a frame at most, after that
 * frame's Updates. The helper components record frame numbers or counters, and the tests move time
 * on with RunFrames and compare. A scene's frame count is 0 before its first frame, so the first
 * frame run is number 1. Stopping, deactivating or destroying the owner must end its routines for
 * good, and a fault must end only the routine it happened in.
 */
#include "platform/core/Scene.h"
#include "support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace arena {
namespace {

using ::testing::HasSubstr;

// The places in a frame from which a wait can begin; its length in frames has to be the same from
// all of them.
enum class StartAt { OnCreate, Update, LateUpdate, BetweenFrames };

/// Waits `seconds` once, started from the chosen place, and notes the frames it started and woke in.
class Sleeper : public Component {
public:
    void OnCreate() override {
        if (startAt == StartAt::OnCreate) Begin();
    }
    void Update() override {
        // Comparing with one frame number makes the wait start once, although Update runs each
        // frame.
        if (startAt == StartAt::Update && scene().frameCount() == startFrame) Begin();
    }
    void LateUpdate() override {
        if (startAt == StartAt::LateUpdate && scene().frameCount() == startFrame) Begin();
    }
    void Begin() {
        startedIn = scene().frameCount();
        StartRoutine(Sleep());
    }
    Routine Sleep() {
        co_await Wait(seconds);
        wokeIn = scene().frameCount();
        ++wakes;
    }

    // Set before the object is made live when starting from OnCreate.
    static inline StartAt nextStartAt = StartAt::Update;
    static inline float nextSeconds = 0.0f;

    // Copied from the statics during construction, because OnCreate has already run by the time
    // CreateWith returns the component to the test.
    StartAt startAt = nextStartAt;
    float seconds = nextSeconds;
    long long startFrame = 5;
    long long startedIn = -1;
    long long wokeIn = -1;
    int wakes = 0;
};

struct WaitCase {
    float seconds;
    int frames;  // at 1/60 s
};

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTest, WaitEndsAtTheFirstFrameWithThatMuchGameTimePassed) {
    const WaitCase c = GetParam();
    for (StartAt at : {StartAt::OnCreate, StartAt::Update, StartAt::LateUpdate, StartAt::BetweenFrames}) {
        SCOPED_TRACE("started from place " + std::to_string(static_cast<int>(at)));
        TestScene world;
        Sleeper::nextStartAt = at;
        Sleeper::nextSeconds = c.seconds;
        Sleeper &s = world.CreateWith<Sleeper>("Sleeper");
        if (at == StartAt::BetweenFrames) {
            // Brings the frame count to 5, the same frame in which the Update and LateUpdate cases
            // start.
            world.RunFrames(5);
            s.Begin();
        }
        // Five frames to reach the start, then the wait itself, then five spare ones in which a
        // second wake would show up.
        world.RunFrames(5 + c.frames + 5);
        ASSERT_GE(s.startedIn, 0);
        EXPECT_EQ(s.wokeIn - s.startedIn, c.frames);
        EXPECT_EQ(s.wakes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, WaitTest,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{1.0f / 60.0f, 1}, WaitCase{0.05f, 3},
                                           WaitCase{0.1f, 6}, WaitCase{0.4f, 24}, WaitCase{0.41f, 25},
                                           WaitCase{1.0f, 60}, WaitCase{2.5f, 150}),
                         [](const ::testing::TestParamInfo<WaitCase> &info) {
                             return "Case" + std::to_string(info.index) + "Frames" + std::to_string(info.param.frames);
                         });

TEST(RoutineTest, FreshSceneCountsTimeFromItsOwnStart) {
    {
        TestScene earlier;
        earlier.Create("Filler");
        // Leaves 100 frames behind in another scene; if time carried over, the start would not be
        // 0 or the wake would not be 24.
        earlier.RunFrames(100);
    }
    TestScene world;
    Sleeper::nextStartAt = StartAt::OnCreate;
    Sleeper::nextSeconds = 0.4f;
    Sleeper &s = world.CreateWith<Sleeper>("Sleeper");
    world.RunFrames(30);
    EXPECT_EQ(s.startedIn, 0);
    EXPECT_EQ(s.wokeIn, 24);
}

/// Steps once a frame, noting the frames, plus whatever a test hangs on it.
class Stepper : public Component {
public:
    Routine Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // Noted before the wait, so the first entry is the frame the routine was started in.
            frames.push_back(scene().frameCount());
            co_await NextFrame();
        }
    }
    Routine WaitFor(const bool *flag) {
        co_await WaitUntil([flag] { return *flag; });
        frames.push_back(scene().frameCount());
    }
    std::vector<long long> frames;
};

/// Raises a flag in its Update on a chosen frame (it updates after objects created before it).
class FlagRaiser : public Component {
public:
    void Update() override {
        // The pointer is used unchecked, so a test has to set it before the chosen frame runs.
        if (scene().frameCount() == onFrame) *flag = true;
    }
    bool *flag = nullptr;
    long long onFrame = 0;
};

TEST(RoutineTest, NextFrameResumesOncePerFrame) {
    TestScene world;
    Stepper &s = world.CreateWith<Stepper>("Stepper");
    world.RunFrames(4);
    s.StartRoutine(s.Steps(4));
    world.RunFrames(10);
    EXPECT_EQ(s.frames, (std::vector<long long>{4, 5, 6, 7}));
}

TEST(RoutineTest, WaitUntilChecksFromTheNextFrameOn) {
    TestScene world;
    Stepper &s = world.CreateWith<Stepper>("Stepper");
    bool raisedInUpdate = false, raisedBetween = false, alreadyTrue = true;
    // Created after the Stepper and therefore updated after it, yet the waiting routine sees the
    // flag in the same frame, since routines resume once the Updates are done.
    FlagRaiser &r = world.CreateWith<FlagRaiser>("Raiser");
    r.flag = &raisedInUpdate;
    r.onFrame = 10;
    world.RunFrames(3);
    s.StartRoutine(s.WaitFor(&raisedInUpdate));
    s.StartRoutine(s.WaitFor(&raisedBetween));
    s.StartRoutine(s.WaitFor(&alreadyTrue));
    world.RunFrames(1);
    EXPECT_EQ(s.frames, (std::vector<long long>{4})) << "a true condition still waits for the next frame";
    world.RunFrames(6);
    // 3 + 1 + 6 frames have run, so the last one is frame 10, in which the flag was raised.
    EXPECT_EQ(s.frames.size(), 2u) << "routines resume after the frame's Updates";
    EXPECT_EQ(s.frames.back(), 10);
    raisedBetween = true;
    world.RunFrames(3);
    // This flag went up after frame 10 had ended, so frame 11 is the first to notice it.
    EXPECT_EQ(s.frames, (std::vector<long long>{4, 10, 11}));
}

/// Counts into memory the test owns, and marks when the routine's frame is released.
class Counting : public Component {
public:
    // Its destructor runs when the coroutine frame that holds it is destroyed. Count loops
    // forever, so a raised flag can only mean that the routine was released from outside.
    struct Release {
        bool *flag;
        ~Release() {
            if (flag) *flag = true;
        }
    };
    Routine Count(int *ticks, bool *released, float every) {
        Release r{released};
        while (true) {
            ++*ticks;
            ++ownTicks;  // touches the component: must never run once it is gone
            // Zero asks for a tick in each frame; a positive value waits that many seconds between
            // ticks.
            if (every > 0.0f)
                co_await Wait(every);
            else
                co_await NextFrame();
        }
    }
    int ownTicks = 0;
};

TEST(RoutineTest, StopRoutineEndsOnlyThatOneAndStopAllEndsTheRest) {
    TestScene world;
    Counting &c = world.CreateWith<Counting>("Counter");
    int a = 0, b = 0, d = 0;
    bool aGone = false, bGone = false, dGone = false;
    const RoutineId ida = c.StartRoutine(c.Count(&a, &aGone, 0.0f));
    c.StartRoutine(c.Count(&b, &bGone, 0.0f));
    c.StartRoutine(c.Count(&d, &dGone, 0.1f));
    // An id of 0 means the routine was not started, as the inactive-object test below shows.
    ASSERT_NE(ida, 0u);
    world.RunFrames(3);
    // One tick at the start and one in each of 3 frames. The routine left running reaches 1 + 6 =
    // 7 below.
    EXPECT_EQ(a, 4);
    c.StopRoutine(ida);
    // No frame is run between the stop and this check, so the release has to happen inside
    // StopRoutine.
    EXPECT_TRUE(aGone) << "a stopped routine's frame is released";
    world.RunFrames(3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    c.StopAllRoutines();
    EXPECT_TRUE(bGone && dGone);
    const int dNow = d;
    world.RunFrames(20);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(d, dNow);
}

// One way of ending the owner. The function is a plain pointer, so the lambdas given for it cannot
// capture and get what they need as arguments; componentGone says whether the component itself
// must vanish.
struct EndCase {
    const char *name;
    void (*end)(TestScene &, Counting &);
    bool componentGone;
};

class RoutineOwnerTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(RoutineOwnerTest, RoutineNeverRunsAfterItsOwnerStops) {
    const EndCase e = GetParam();
    TestScene world;
    Counting &c = world.CreateWith<Counting>("Counter");
    // Tells afterwards whether the component still exists. The plain reference c may dangle once
    // the end has run, so later code goes through ref.
    const Ref<Counting> ref(c);
    int fast = 0, slow = 0;
    bool fastGone = false, slowGone = false;
    c.StartRoutine(c.Count(&fast, &fastGone, 0.0f));
    c.StartRoutine(c.Count(&slow, &slowGone, 0.25f));
    world.RunFrames(20);
    ASSERT_EQ(fast, 21);
    // 0.25 s is 15 frames, so the slow routine ticked at the start and 15 frames later; the next
    // tick would be due after 30.
    ASSERT_EQ(slow, 2);

    e.end(world, c);
    // Gives the end one frame to take effect before the counters are read, so the checks do not
    // depend on whether it acts at once.
    world.RunFrames(1);
    const int fastNow = fast, slowNow = slow;
    EXPECT_TRUE(fastGone);
    EXPECT_TRUE(slowGone);
    EXPECT_EQ(static_cast<bool>(ref), !e.componentGone);
    // Long enough for a surviving slow routine to tick several times, not just the fast one.
    world.RunFrames(60);
    EXPECT_EQ(fast, fastNow);
    EXPECT_EQ(slow, slowNow);
    if (ref) {
        // Climbs to the root because in one case it is the parent that was switched off, and the
        // component counts as active only when its whole chain is.
        for (Transform *t = &ref->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
        ASSERT_TRUE(ref->isActiveAndEnabled());
        world.RunFrames(30);
        EXPECT_EQ(fast, fastNow) << "switching back on does not revive stopped routines";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RoutineOwnerTest,
    ::testing::Values(EndCase{"Deactivated", [](TestScene &, Counting &c) { c.gameObject().SetActive(false); }, false},
                      EndCase{"ParentDeactivated",
                              [](TestScene &w, Counting &c) {
                                  // Made while the routines are already running. Only this parent
                                  // is switched off, so the counter's object keeps its own switch
                                  // on and is inactive through its ancestor alone.
                                  SceneObject &p = w.Create("Parent");
                                  c.transform().SetParent(&p.transform());
                                  p.SetActive(false);
                              },
                              false},
                      EndCase{"ObjectDestroyed", [](TestScene &w, Counting &c) { w.scene().Destroy(c.gameObject()); },
                              true},
                      EndCase{"ParentDestroyed",
                              [](TestScene &w, Counting &c) {
                                  SceneObject &p = w.Create("Parent");
                                  c.transform().SetParent(&p.transform());
                                  w.scene().Destroy(p);
                              },
                              true},
                      EndCase{"ComponentDestroyed", [](TestScene &w, Counting &c) { w.scene().Destroy(c); }, true}),
    [](const ::testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

TEST(RoutineTest, RoutineCannotStartOnAnInactiveObject) {
    LogCapture log;
    TestScene world;
    Counting &c = world.CreateWith<Counting>("Counter");
    c.gameObject().SetActive(false);
    int ticks = 0;
    bool gone = false;
    // Refused before the first step: ticks stays 0 even though an accepted routine would have
    // counted at once.
    EXPECT_EQ(c.StartRoutine(c.Count(&ticks, &gone, 0.0f)), 0u);
    world.RunFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log.warnings().size(), 1u);
}

/// Starts routines from inside routines, in their first step and after resuming.
class Brood : public Component {
public:
    // Adds children both from the first step, run inside StartRoutine, and after a resume, when
    // the scene is busy stepping routines.
    Routine Parent(int perStep) {
        for (int i = 0; i < perStep; ++i) StartRoutine(Child());
        co_await NextFrame();
        for (int i = 0; i < perStep; ++i) StartRoutine(Child());
        co_await NextFrame();
        parentDone = true;
    }
    Routine Child() {
        ++childSteps;
        co_await NextFrame();
        ++childSteps;
    }
    bool parentDone = false;
    int childSteps = 0;
};

TEST(RoutineTest, RoutinesStartedFromInsideRoutinesAllRun) {
    TestScene world;
    Brood &b = world.CreateWith<Brood>("Brood");
    world.RunFrames(1);
    b.StartRoutine(b.Parent(40));
    world.RunFrames(5);
    EXPECT_TRUE(b.parentDone);
    // Two steps for each child, two batches, 40 children a batch: 160. The second batch starts in
    // the second of the five frames and finishes in the third.
    EXPECT_EQ(b.childSteps, 2 * 2 * 40);
}

/// A routine whose inner routine stops everything its owner runs, the outer one included.
class Quitter : public Component {
public:
    Routine Outer() {
        ++outerSteps;
        // Inner's first step runs inside this call and stops Outer while Outer is still executing.
        // Outer's frame has to outlive the stop until it next suspends, or the increment below
        // would touch released memory.
        StartRoutine(Inner());
        ++outerFinishedStep;
        co_await NextFrame();
        ++outerResumed;
    }
    Routine Inner() {
        // Inner stops itself as well, yet goes on to its co_await and is not resumed from there.
        StopAllRoutines();
        ++innerSteps;
        co_await NextFrame();
        ++innerResumed;
    }
    int outerSteps = 0, outerFinishedStep = 0, outerResumed = 0, innerSteps = 0, innerResumed = 0;
};

TEST(RoutineTest, RoutineStoppedFromARoutineItStartedFinishesItsStepAndNeverResumes) {
    TestScene world;
    Quitter &q = world.CreateWith<Quitter>("Quitter");
    q.StartRoutine(q.Outer());
    world.RunFrames(3);
    EXPECT_EQ(q.outerSteps, 1);
    EXPECT_EQ(q.outerFinishedStep, 1);
    EXPECT_EQ(q.innerSteps, 1);
    EXPECT_EQ(q.outerResumed, 0);
    EXPECT_EQ(q.innerResumed, 0);
}

// Sits beside a Watcher to show that the object keeps updating after a routine has failed.
class Ticks : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

/// Waits on a condition that reads through a reference, or fails in its body.
class Watcher : public Component {
public:
    Routine UntilEnemyLeaves() {
        // Once the enemy is destroyed, reading through the reference fails inside the condition,
        // not in the routine's own body.
        co_await WaitUntil([this] { return enemy->layer == 5; });
        reached = true;
    }
    Routine FailLater() {
        co_await NextFrame();
        throw std::runtime_error("gear slipped");
    }
    Ref<SceneObject> enemy;
    bool reached = false;
};

TEST(RoutineTest, FaultInAWaitConditionIsLoggedOnceAndEndsThatRoutineOnly) {
    LogCapture log;
    TestScene world;
    SceneObject &enemy = world.Create("Enemy");
    Watcher &w = world.Create("Arena").AddComponent<Watcher>();
    Ticks &t = w.gameObject().AddComponent<Ticks>();
    w.enemy = enemy;
    w.StartRoutine(w.UntilEnemyLeaves());
    world.RunFrames(3);
    world.scene().Destroy(enemy);
    EXPECT_NO_THROW(world.RunFrames(10));
    EXPECT_FALSE(w.reached);
    // 3 + 10 frames: not even the frame with the fault cost the neighbouring component its Update.
    EXPECT_EQ(t.updates, 13);
    // One error over ten frames shows that the failed condition is not tried again.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], HasSubstr("Arena"));
    EXPECT_THAT(log.errors()[0], HasSubstr(w.typeName()));
}

TEST(RoutineTest, FaultInARoutineBodyIsLoggedOnceAndTheOwnerGoesOn) {
    LogCapture log;
    TestScene world;
    Watcher &w = world.Create("Arena").AddComponent<Watcher>();
    Ticks &t = w.gameObject().AddComponent<Ticks>();
    w.StartRoutine(w.FailLater());
    // A second routine fails in the same frame with the same text, so this also checks that equal
    // faults are reported once.
    w.StartRoutine(w.FailLater());
    EXPECT_NO_THROW(world.RunFrames(5));
    EXPECT_EQ(t.updates, 5);
    EXPECT_EQ(log.CountContaining({"Arena", "gear slipped"}), 1);
}

}  // namespace
}  // namespace arena
