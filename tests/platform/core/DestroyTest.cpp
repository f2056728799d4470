/*
 * Pins down when destroyed objects and components leave a running scene. Tests build a Crate tree
 * in a TestScene, call Destroy between frames or from the Reaper's Update, and then use RunFrames
 * to reach the end of a frame, where the removal happens. Refs taken beforehand tell whether
 * something still exists, and the shared HookTrace lines tell which hooks ran and how often.
 * Several tests clear those lines after the set-up, so that creation hooks do not mix with the
 * ones they compare.
 */
#include "platform/core/MissingReference.h"
#include "platform/core/Scene.h"
#include "support/HookTrace.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace arena {
namespace {

class Health : public Component {
public:
    int points = 10;
};

/// Destroys `victim` in the Update of frame `onFrame` and reports whether it (and its parts) still
/// exist in its own LateUpdate of that frame.
class Reaper : public Component {
public:
    void Update() override {
        // Frames are matched by number, so with onFrame 2 the first frame passes untouched. The
        // victim test keeps an unset or already emptied Ref from being dereferenced.
        if (scene().frameCount() != onFrame || !victim) return;
        scene().Destroy(*victim);
        // Reading points as well as testing the Refs shows that the component's data is still
        // intact after the Destroy call.
        stillThereInUpdate = victim && victimHealth && victimHealth->points == 10;
    }
    void LateUpdate() override {
        if (scene().frameCount() == onFrame) stillThereInLateUpdate = victim && victimHealth;
    }
    long long onFrame = 2;
    Ref<SceneObject> victim;
    Ref<Health> victimHealth;
    bool stillThereInUpdate = false;
    bool stillThereInLateUpdate = false;
};

/// A crate with a lid; each has Health, and the crate a traced component.
struct Crate {
    explicit Crate(TestScene &world)
        : crate(world.Create("Crate")), lid(world.Create("Lid", &crate)), crateHealth(crate.AddComponent<Health>()),
          lidHealth(lid.AddComponent<Health>()) {
        // Both objects are traced, so a test can compare the lid's hooks with those of its parent.
        crate.AddComponent<HookTrace>();
        lid.AddComponent<HookTrace>();
    }
    // Members initialise in declaration order: the lid needs the crate as its parent, and the
    // Health references need both objects, so this order must stay. They are plain references and
    // dangle after destruction, which is why tests take Refs to ask about existence.
    SceneObject &crate, &lid;
    Health &crateHealth, &lidHealth;
};

TEST(DestroyTest, ObjectLivesUntilTheEndOfTheFrameThenEveryRefToItsTreeIsEmpty) {
    TestScene world;
    Crate c(world);
    Reaper &reaper = world.CreateWith<Reaper>("Reaper");
    reaper.victim = c.crate;
    reaper.victimHealth = c.crateHealth;
    const Ref<SceneObject> crate(c.crate), lid(c.lid);
    const Ref<Health> crateHealth(c.crateHealth), lidHealth(c.lidHealth);
    const Ref<Transform> lidTransform(c.lid.transform());
    // Three objects here: Crate, Lid and Reaper. The tree takes two with it, leaving one;
    // components do not add to the count.
    const int before = world.scene().objectCount();
    HookTrace::Lines().clear();

    world.RunFrames(1);
    EXPECT_TRUE(crate && lid && crateHealth && lidHealth);
    world.RunFrames(1);
    EXPECT_TRUE(reaper.stillThereInUpdate);
    EXPECT_TRUE(reaper.stillThereInLateUpdate);
    EXPECT_FALSE(crate);
    EXPECT_FALSE(lid) << "children go with their parent";
    EXPECT_FALSE(crateHealth);
    EXPECT_FALSE(lidHealth);
    EXPECT_FALSE(lidTransform);
    EXPECT_FALSE(reaper.victim);
    EXPECT_EQ(crate.Get(), nullptr);
    EXPECT_EQ(world.scene().objectCount(), before - 2);
    EXPECT_EQ(HookTrace::Count("Crate", "OnDestroy"), 1);
    EXPECT_EQ(HookTrace::Count("Lid", "OnDestroy"), 1);
    EXPECT_EQ(world.scene().Find("Crate"), nullptr);

    // An empty Ref throws on access instead of handing out a null object; both the arrow and the
    // star are tried.
    EXPECT_THROW((void)crate->name, MissingReference);
    EXPECT_THROW((void)*lidHealth, MissingReference);
    EXPECT_THROW((void)lidHealth->points, MissingReference);
    // Further frames must not run the hooks of an already removed object again.
    world.RunFrames(2);
    EXPECT_EQ(HookTrace::Count("Crate", "OnDestroy"), 1);
}

TEST(DestroyTest, DestroyBetweenFramesTakesEffectAtTheEndOfTheNextFrame) {
    TestScene world;
    Crate c(world);
    world.RunFrames(2);
    const Ref<Health> health(c.crateHealth);
    // The call only schedules the removal, so the component can still be read until the next frame
    // has ended.
    world.scene().Destroy(c.crate);
    EXPECT_TRUE(health);
    EXPECT_EQ(health->points, 10);
    world.RunFrames(1);
    EXPECT_FALSE(health);
}

TEST(DestroyTest, DestroyingTwiceOrWithTheParentRunsHooksOnce) {
    TestScene world;
    Crate c(world);
    world.RunFrames(1);
    HookTrace::Lines().clear();
    // The order covers a child scheduled before its parent, and then a repeat of each call while
    // both are still waiting for the end of the frame.
    world.scene().Destroy(c.lid);
    world.scene().Destroy(c.crate);
    world.scene().Destroy(c.lid);
    world.scene().Destroy(c.crate);
    world.RunFrames(1);
    EXPECT_EQ(HookTrace::HooksOf("Crate"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(HookTrace::HooksOf("Lid"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(world.scene().objectCount(), 0);
}

TEST(DestroyTest, DestroyingAChildOrAComponentLeavesTheRest) {
    TestScene world;
    Crate c(world);
    world.RunFrames(1);
    const Ref<Health> crateHealth(c.crateHealth), lidHealth(c.lidHealth);
    const Ref<SceneObject> crate(c.crate), lid(c.lid);

    // Destroying a component leaves its object and the sibling HookTrace alone, hence no OnDestroy
    // from the trace.
    world.scene().Destroy(c.crateHealth);
    world.RunFrames(1);
    EXPECT_FALSE(crateHealth);
    EXPECT_TRUE(crate);
    EXPECT_EQ(c.crate.GetComponent<Health>(), nullptr);
    EXPECT_NE(c.crate.GetComponent<HookTrace>(), nullptr);
    EXPECT_EQ(HookTrace::Count("Crate", "OnDestroy"), 0);

    world.scene().Destroy(c.lid);
    world.RunFrames(1);
    EXPECT_FALSE(lid);
    EXPECT_FALSE(lidHealth);
    // Has to be an ASSERT, since the next line reads through the Ref and would throw if it were
    // empty.
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->transform().childCount(), 0);
    EXPECT_EQ(world.scene().objectCount(), 1);
}

TEST(DestroyTest, ChildMovedOutAfterItsParentWasDestroyedStillGoes) {
    TestScene world;
    Crate c(world);
    SceneObject &shelf = world.Create("Shelf");
    world.RunFrames(1);
    const Ref<SceneObject> lid(c.lid);
    // Destroy must come before the move: the set of doomed objects is fixed at the call, so a
    // later SetParent does not rescue the lid.
    world.scene().Destroy(c.crate);
    c.lid.transform().SetParent(&shelf.transform());
    world.RunFrames(1);
    EXPECT_FALSE(lid) << "it was part of the tree when Destroy was called";
    EXPECT_EQ(HookTrace::Count("Lid", "OnDestroy"), 1);
    EXPECT_EQ(shelf.transform().childCount(), 0);
    EXPECT_EQ(world.scene().objectCount(), 1);
}

struct DelayCase {
    float delay;
    int frames;  // frames at 1/60 s after which it is gone
};

TEST(DestroyTest, DelayedDestroyWaitsThatMuchGameTime) {
    // Frame counts are the delay times 60, so 0.1 s gives 6 and 0.25 s gives 15. A zero delay
    // still needs 1, because removal waits for the end of a frame.
    const DelayCase cases[] = {{0.0f, 1}, {0.1f, 6}, {0.25f, 15}, {0.5f, 30}, {1.0f, 60}};
    for (const DelayCase &d : cases) {
        SCOPED_TRACE("delay " + std::to_string(d.delay));
        TestScene world;
        Crate c(world);
        // Starting at frame 7 shows that the delay counts from the Destroy call and not from the
        // start of the scene.
        world.RunFrames(7);
        const Ref<SceneObject> crate(c.crate), lid(c.lid);
        HookTrace::Lines().clear();
        world.scene().Destroy(c.crate, d.delay);
        // Stops one frame short: for 0.1 s the crate must survive 5 frames and go in the sixth.
        world.RunFrames(d.frames - 1);
        EXPECT_TRUE(crate);
        EXPECT_EQ(HookTrace::Count("Crate", "OnDestroy"), 0);
        if (d.delay > 0.0f) {
            EXPECT_NE(world.scene().Find("Crate"), nullptr) << "a delayed destroy leaves it in play";
        }
        world.RunFrames(1);
        EXPECT_FALSE(crate);
        EXPECT_FALSE(lid);
        EXPECT_EQ(HookTrace::Count("Crate", "OnDestroy"), 1);
    }
}

TEST(DestroyTest, DelayedDestroyOfSomethingAlreadyGoneIsHarmless) {
    TestScene world;
    Crate c(world);
    // The lid's own removal is due after 12 frames, but it already goes with the crate in the
    // first. Running 30 frames carries the scene past the stale request.
    world.scene().Destroy(c.lid, 0.2f);
    world.scene().Destroy(c.crate);
    world.RunFrames(30);
    EXPECT_EQ(world.scene().objectCount(), 0);
    EXPECT_EQ(HookTrace::Count("Lid", "OnDestroy"), 1);
}

TEST(DestroyTest, SceneTeardownEndsLiveObjectsWithTheirHooks) {
    {
        // The inner scope destroys the scene without any Destroy call, and the trace is read
        // afterwards, as its lines outlive the scene.
        TestScene world;
        Crate c(world);
        world.RunFrames(1);
    }
    EXPECT_EQ(HookTrace::Count("Crate", "OnDestroy"), 1);
    EXPECT_EQ(HookTrace::Count("Lid", "OnDestroy"), 1);
}

}  // namespace
}  // namespace arena
