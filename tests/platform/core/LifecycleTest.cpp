#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/TypeInfo.h"
#include "support/HookTrace.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace arena {
namespace {

using Hooks = std::vector<std::string>;

std::vector<std::string> &StepLog() {
    static std::vector<std::string> lines;
    return lines;
}

/// Notes each FixedUpdate and each frame boundary, to count physics steps per frame.
class StepCounter : public Component {
public:
    void FixedUpdate() override { StepLog().push_back("fixed"); }
    // Marks where the frame's Update falls among the fixed steps.
    void Update() override { StepLog().push_back("frame"); }
};

/// Stands in for physics: notes when the engine simulates a step.
class StepSystem : public SceneSystem {
public:
    void OnFixedStep(Scene &, float dt) override {
        StepLog().push_back("step");
        // Keeps the length of the latest step only.
        stepLength = dt;
    }
    float stepLength = 0.0f;
};

/// Destroys `victim` in its first Update, then watches whether it still exists for the rest of the frame.
class Executioner : public Component {
public:
    void Update() override {
        // Does nothing until a test sets victim, and destroys once. The done flag is also what
        // lets LateUpdate know that the call was made.
        if (!victim || done) return;
        scene().Destroy(*victim);
        done = true;
        existedAfterDestroy = static_cast<bool>(victim);
    }
    void LateUpdate() override {
        // Looks once, in the frame of the Destroy call. A later look would overwrite the result
        // with false, as the victim is gone by then.
        if (done && !lateChecked) {
            lateChecked = true;
            existedInLateUpdate = static_cast<bool>(victim);
        }
    }
    Ref<SceneObject> victim;
    bool done = false;
    bool lateChecked = false;
    bool existedAfterDestroy = false;
    bool existedInLateUpdate = false;
};

/// Adds a traced component to a fresh object during its Update on `spawnFrame`.
class MidFrameSpawner : public Component {
public:
    void Update() override {
        // Matching the exact frame number makes this spawn a single object.
        if (scene().frameCount() == spawnFrame) scene().CreateObject("Spawned").AddComponent<HookTrace>();
    }
    long long spawnFrame = 3;
};

/// Records, when it is created, whether the other trees made live with it were already active.
class PeerCheck : public Component {
public:
    // The lookups must happen inside the hook, since the question is what the scene shows at that
    // moment and not after MakeLive has returned.
    void OnCreate() override {
        const Scene &s = scene();
        sawLeft = s.Find("Left") != nullptr;
        sawRightChild = s.Find("Right/RightChild") != nullptr;
        ++created;
    }
    bool sawLeft = false;
    bool sawRightChild = false;
    int created = 0;
};

TEST(LifecycleTest, HooksRunInEngineOrderOverAnObjectsLife) {
    TestScene world;
    SceneObject &dummy = world.Create("Dummy");
    dummy.AddComponent<HookTrace>();
    EXPECT_EQ(HookTrace::HooksOf("Dummy"), (Hooks{"OnCreate", "OnEnable"})) << "both run inside AddComponent";

    world.RunFrames(1);
    EXPECT_EQ(HookTrace::HooksOf("Dummy"), (Hooks{"OnCreate", "OnEnable", "Start", "Update", "LateUpdate"}));

    HookTrace::Lines().clear();
    world.RunFrames(1);
    // Two frames of 1/60 s add up to 0.033 s, enough for the first fixed step of 0.02 s; after one
    // frame only 0.017 s had passed. Start does not appear again.
    EXPECT_EQ(HookTrace::HooksOf("Dummy"), (Hooks{"FixedUpdate", "Update", "LateUpdate"}));

    // Destroyed from another component's Update: the hooks come at the end of that frame, once.
    Executioner &killer = world.CreateWith<Executioner>("Killer");
    // Runs a frame with no victim, so the killer has started before the frame under test.
    world.RunFrames(1);
    killer.victim = dummy;
    HookTrace::Lines().clear();
    world.RunFrames(1);
    ASSERT_TRUE(killer.done);
    EXPECT_TRUE(killer.existedAfterDestroy);
    EXPECT_TRUE(killer.existedInLateUpdate);
    const Hooks last = HookTrace::HooksOf("Dummy");
    ASSERT_GE(last.size(), 2u);
    // The object still gets its usual hooks in that frame, so only the last two are compared. The
    // ASSERT above makes the subtraction valid.
    EXPECT_EQ(Hooks(last.end() - 2, last.end()), (Hooks{"OnDisable", "OnDestroy"}));
    EXPECT_FALSE(killer.victim);

    HookTrace::Lines().clear();
    world.RunFrames(3);
    EXPECT_TRUE(HookTrace::HooksOf("Dummy").empty());
}

TEST(LifecycleTest, ComponentAddedMidFrameStartsInTheNextFrame) {
    TestScene world;
    world.CreateWith<MidFrameSpawner>("Spawner").spawnFrame = 3;
    world.RunFrames(3);
    // The spawn frame itself brings neither Start nor Update to the new component.
    EXPECT_EQ(HookTrace::HooksOf("Spawned"), (Hooks{"OnCreate", "OnEnable"}));
    world.RunFrames(1);
    const Hooks hooks = HookTrace::HooksOf("Spawned");
    // A fixed step may come first, but never before Start.
    const auto start = std::find(hooks.begin(), hooks.end(), "Start");
    ASSERT_NE(start, hooks.end());
    EXPECT_EQ(std::count(hooks.begin(), start, "FixedUpdate"), 0);
    EXPECT_EQ(Hooks(start, hooks.end()), (Hooks{"Start", "Update", "LateUpdate"}));
    world.RunFrames(5);
    EXPECT_EQ(HookTrace::Count("Spawned", "Start"), 1);
    // Spawned in frame 3, it updates in frames 4 to 9, which makes six.
    EXPECT_EQ(HookTrace::Count("Spawned", "Update"), 6);
}

struct StepCase {
    const char *name;
    float frame;          // seconds per frame
    int frames;
    int totalSteps;
    int minPerFrame;
    int maxPerFrame;
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, StepsFollowGameTimeAndComeBeforeEachPhysicsStep) {
    const StepCase c = GetParam();
    // A plain Scene, because each case passes its own frame length to Tick.
    Scene scene;
    // The scene takes ownership of the system; the reference remains usable for as long as the
    // scene lives.
    StepSystem &physics = scene.AddSystem(std::make_unique<StepSystem>());
    scene.CreateObject("Body").AddComponent<StepCounter>();
    scene.Tick(c.frame);  // the counter starts in its first frame, before which no FixedUpdate can run
    StepLog().clear();

    std::vector<int> perFrame;
    for (int i = 0; i < c.frames; ++i) {
        // The log keeps growing for the order check below, so each frame counts only the entries
        // added after this position.
        const size_t before = StepLog().size();
        scene.Tick(c.frame);
        perFrame.push_back(static_cast<int>(
            std::count(StepLog().begin() + static_cast<std::ptrdiff_t>(before), StepLog().end(), "step")));
    }
    int total = 0;
    for (int n : perFrame) {
        EXPECT_GE(n, c.minPerFrame);
        EXPECT_LE(n, c.maxPerFrame);
        total += n;
    }
    EXPECT_EQ(total, c.totalSteps);
    // Steps have a fixed length, whatever the frame length is.
    EXPECT_FLOAT_EQ(physics.stepLength, Scene::kFixedStep);

    // Each step is preceded by its FixedUpdate; steps all lie before the frame's Update.
    std::string previous;
    // With one StepCounter in the scene, the log must read fixed, step, fixed, step, frame. Two
    // "fixed" in a row would mean a skipped step, and a step straight after "frame" would lack its
    // FixedUpdate.
    for (const std::string &line : StepLog()) {
        if (line == "step") {
            EXPECT_EQ(previous, "fixed");
        } else if (line == "fixed") {
            EXPECT_NE(previous, "fixed");
        }
        previous = line;
    }
}

// Each case runs one second of game time after the warm-up, which is 50 steps of 0.02 s unless the
// cap applies. A frame of 0.05 s holds 2.5 steps, so it gets 2 or 3; one of 1/60 s holds less than
// one, so some get none.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    ::testing::Values(StepCase{"Sixty", 1.0f / 60.0f, 60, 50, 0, 1}, StepCase{"Thirty", 1.0f / 30.0f, 30, 50, 1, 2},
                      StepCase{"StepLength", 0.02f, 50, 50, 1, 1}, StepCase{"Twenty", 0.05f, 20, 50, 2, 3},
                      // A stall asks for 12.5 steps a frame: capped, and the backlog is dropped, not caught up.
                      StepCase{"Stall", 0.25f, 4, 4 * Scene::kMaxStepsPerFrame, Scene::kMaxStepsPerFrame,
                               Scene::kMaxStepsPerFrame}),
    [](const ::testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

TEST(LifecycleTest, FirstFrameAtSixtyHasNoStepAndAStallDoesNotSpillIntoTheNextFrame) {
    Scene scene;
    scene.CreateObject("Body").AddComponent<StepCounter>();
    StepLog().clear();
    scene.Tick(1.0f / 60.0f);
    // One frame gives 0.017 s, less than a step; the second brings the total to 0.033 s and so one
    // step.
    EXPECT_EQ(std::count(StepLog().begin(), StepLog().end(), "fixed"), 0);
    scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(std::count(StepLog().begin(), StepLog().end(), "fixed"), 1);

    // Half a second asks for 25 steps, well over the cap. Clearing the log afterwards leaves only
    // the next frame to be counted, where a kept backlog would show up as extra steps.
    scene.Tick(0.5f);
    StepLog().clear();
    scene.Tick(1.0f / 60.0f);
    EXPECT_LE(std::count(StepLog().begin(), StepLog().end(), "fixed"), 1);
}

struct InactiveCase {
    const char *name;
    bool underInactiveParent;  // else the object itself is switched off
};

class InactiveCreationTest : public ::testing::TestWithParam<InactiveCase> {};

TEST_P(InactiveCreationTest, OnCreateWaitsForFirstActivation) {
    const InactiveCase c = GetParam();
    TestScene world;
    SceneObject &parent = world.Create("Parent");
    SceneObject &dummy = world.Create("Dummy", &parent);
    SceneObject &switched = c.underInactiveParent ? parent : dummy;
    // Must come before AddComponent, which on an active object would run OnCreate and OnEnable at
    // once.
    switched.SetActive(false);
    dummy.AddComponent<HookTrace>();
    world.RunFrames(5);
    EXPECT_TRUE(HookTrace::HooksOf("Dummy").empty());

    switched.SetActive(true);
    // Both hooks run inside SetActive, without waiting for a frame; Start still needs the next
    // one.
    EXPECT_EQ(HookTrace::HooksOf("Dummy"), (Hooks{"OnCreate", "OnEnable"}));
    world.RunFrames(1);
    EXPECT_EQ(HookTrace::HooksOf("Dummy"), (Hooks{"OnCreate", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_P(InactiveCreationTest, NeverActivatedObjectIsDestroyedWithoutHooks) {
    const InactiveCase c = GetParam();
    TestScene world;
    SceneObject &parent = world.Create("Parent");
    SceneObject &dummy = world.Create("Dummy", &parent);
    (c.underInactiveParent ? parent : dummy).SetActive(false);
    dummy.AddComponent<HookTrace>();
    // Destroying the parent covers both cases, since the dummy goes with it whichever of the two
    // was switched off.
    world.scene().Destroy(parent);
    world.RunFrames(1);
    EXPECT_EQ(world.scene().objectCount(), 0);
    EXPECT_TRUE(HookTrace::HooksOf("Dummy").empty()) << "no OnDestroy without an OnCreate";
}

INSTANTIATE_TEST_SUITE_P(Ways, InactiveCreationTest,
                         ::testing::Values(InactiveCase{"ItselfInactive", false},
                                           InactiveCase{"UnderInactiveParent", true}),
                         [](const ::testing::TestParamInfo<InactiveCase> &info) {
                             // Used as the suffix of the test's name, so it must be unique and
                             // without spaces.
                             return std::string(info.param.name);
                         });

TEST(LifecycleTest, TreesMadeLiveTogetherAreAllActiveBeforeTheFirstOnCreate) {
    TestScene world;
    Scene &scene = world.scene();
    SceneObject &left = SceneBuilder(scene).CreateDormant("Left", nullptr);
    SceneObject &right = SceneBuilder(scene).CreateDormant("Right", nullptr);
    SceneObject &rightChild = SceneBuilder(scene).CreateDormant("RightChild", &right.transform());
    PeerCheck &a = left.AddComponent<PeerCheck>();
    PeerCheck &b = rightChild.AddComponent<PeerCheck>();
    EXPECT_EQ(a.created + b.created, 0) << "dormant objects are not created yet";
    EXPECT_EQ(scene.Find("Left"), nullptr);

    SceneBuilder(scene).MakeLive({&left, &right});
    EXPECT_EQ(a.created, 1);
    EXPECT_EQ(b.created, 1);
    EXPECT_TRUE(a.sawLeft && a.sawRightChild) << "the first tree's OnCreate already sees the second tree";
    EXPECT_TRUE(b.sawLeft && b.sawRightChild);
}

// The frame passes skip components whose type has no hook body of its own; an inherited body, a hidden
// (private) one and one added by a copy must still run.
class UpdatesInBase : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};
class InheritsUpdate : public UpdatesInBase {
public:
    void LateUpdate() override { ++lates; }
    int lates = 0;
};
class HiddenFixedUpdate : public Component {
public:
    int fixeds = 0;

private:
    void FixedUpdate() override { ++fixeds; }
};
class NoHooks : public Component {};

TEST(LifecycleTest, FramePassesRunEveryHookBodyWhereverItIsDeclared) {
    EXPECT_EQ(TypeOf<NoHooks>().frameHooks, 0);
    EXPECT_EQ(TypeOf<UpdatesInBase>().frameHooks, kHookUpdate);
    EXPECT_EQ(TypeOf<InheritsUpdate>().frameHooks, kHookUpdate | kHookLateUpdate);
    TestScene world;
    SceneObject &o = world.Create("Hooked");
    o.AddComponent<NoHooks>();
    auto &inherits = o.AddComponent<InheritsUpdate>();
    auto &hidden = world.Create("Hidden").AddComponent<HiddenFixedUpdate>();
    SceneObject &plain = world.Create("Plain");
    plain.AddComponent<NoHooks>();
    world.scene().Tick(0.1f);  // starts them, runs five fixed steps
    auto &late = plain.AddComponent<UpdatesInBase>();  // an object first without hooks gains one
    world.scene().Tick(0.1f);
    EXPECT_EQ(inherits.updates, 2);
    EXPECT_EQ(inherits.lates, 2);
    EXPECT_GE(hidden.fixeds, 5);
    EXPECT_EQ(late.updates, 1);
    SceneObject &copy = world.scene().Instantiate(o);
    world.scene().Tick(0.1f);
    EXPECT_EQ(copy.GetComponent<InheritsUpdate>()->updates, 1) << "a copy keeps its hooks";
}

// A hook that gives hooks to objects made before and after it, during the pass: each newcomer runs once a
// frame from the next frame on, and nothing runs twice because the walk's list grew under it.
class GivesHooks : public Component {
public:
    void Update() override {
        ++updates;
        if (updates == 1)
            for (SceneObject *o : targets) added.push_back(&o->AddComponent<UpdatesInBase>());
    }
    std::vector<SceneObject *> targets;
    std::vector<UpdatesInBase *> added;
    int updates = 0;
};

TEST(LifecycleTest, HooksGainedDuringAPassRunFromTheNextFrameOnceEach) {
    TestScene world;
    SceneObject &before = world.Create("Before");
    before.AddComponent<NoHooks>();
    auto &giver = world.Create("Giver").AddComponent<GivesHooks>();
    auto &early = world.Create("EarlyHooked").AddComponent<UpdatesInBase>();
    SceneObject &after = world.Create("After");
    giver.targets = {&before, &after, &giver.gameObject()};
    world.scene().Tick(0.02f);
    for (int f = 0; f < 3; ++f) world.scene().Tick(0.02f);
    ASSERT_EQ(giver.added.size(), 3u);
    for (UpdatesInBase *u : giver.added) EXPECT_EQ(u->updates, 3) << u->gameObject().name;
    EXPECT_EQ(early.updates, 4);
    EXPECT_EQ(giver.updates, 4);
}

}  // namespace
}  // namespace arena
