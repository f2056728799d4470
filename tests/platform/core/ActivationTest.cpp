/*
 * Checks what a component goes through when it, its object or an object above it is switched off
 * and on again. A counting component sits on the lowest object of a small tree, and the tests
 * compare its counts before and after a number of frames. The main test runs once for each way of
 * switching an object off and also asks the scene's lookups whether they still find it. Two
 * further tests cover a child whose own switch is off while its parent's changes, and a component
 * disabled on an active object. The counts are never reset, so each expectation builds on the
 * steps before it.
 */
#include "platform/core/Scene.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace arena {
namespace {

/// Counts every hook and runs a routine that ticks once a frame from Start on.
class Ticker : public Component {
public:
    void OnCreate() override { ++created; }
    void OnEnable() override { ++enabledCalls; }
    void Start() override {
        ++started;
        // The routine is only ever started here, so if Start runs once, a routine that was stopped
        // has nothing to bring it back.
        StartRoutine(Count());
    }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { ++disabledCalls; }

    // Never returns by itself, so routineSteps can only stand still if the scene has stopped
    // resuming it.
    Routine Count() {
        while (true) {
            ++routineSteps;
            co_await NextFrame();
        }
    }

    int created = 0, enabledCalls = 0, started = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0,
        disabledCalls = 0, routineSteps = 0;
};

/// Root/Mid/Leaf with a Ticker on Leaf, and an inactive Shelf to park objects under.
struct Tree {
    explicit Tree(TestScene &world)
        : root(world.Create("Root")), mid(world.Create("Mid", &root)), leaf(world.Create("Leaf", &mid)),
          shelf(world.Create("Shelf")), ticker(leaf.AddComponent<Ticker>()) {
        leaf.tag = "Target";
        shelf.SetActive(false);
    }
    // Members are initialised in the order of their declaration, whatever the constructor's list
    // says. Each object needs its parent and the ticker needs the leaf, so this order has to stay.
    SceneObject &root, &mid, &leaf, &shelf;
    Ticker &ticker;
};

struct SwitchCase {
    const char *name;
    // Has to leave the leaf inactive in the hierarchy, and on has to undo it completely, as the
    // test expects the same lookups to succeed again.
    std::function<void(Tree &)> off;
    std::function<void(Tree &)> on;
};

class ActivationTest : public ::testing::TestWithParam<SwitchCase> {};

// Looks the leaf up by name, path, tag and type, which must all agree. The counts of 1 rely on the
// tree having a single Ticker and a single object with this tag.
void ExpectFound(const Scene &scene, const Tree &t, bool found) {
    EXPECT_EQ(scene.Find("Leaf") != nullptr, found);
    EXPECT_EQ(scene.Find("Root/Mid/Leaf") != nullptr, found);
    EXPECT_EQ(scene.FindWithTag("Target") != nullptr, found);
    EXPECT_EQ(scene.FindObjectsWithTag("Target").size(), found ? 1u : 0u);
    EXPECT_EQ(scene.FindObjectOfType<Ticker>() == &t.ticker, found);
    EXPECT_EQ(scene.FindObjectsOfType<Ticker>().size(), found ? 1u : 0u);
}

TEST_P(ActivationTest, SwitchedOffObjectsRestAndHideThenResumeWithoutStartingAgain) {
    const SwitchCase c = GetParam();
    TestScene world;
    Tree t(world);
    world.RunFrames(3);
    Ticker &k = t.ticker;
    ASSERT_EQ(k.updates, 3);
    // Without at least one step, the later check that the routine stopped would prove nothing.
    ASSERT_GT(k.routineSteps, 0);
    ExpectFound(world.scene(), t, true);

    c.off(t);
    EXPECT_FALSE(t.leaf.activeInHierarchy());
    EXPECT_EQ(k.disabledCalls, 1);
    {
        SCOPED_TRACE("switched off");
        ExpectFound(world.scene(), t, false);
    }
    const int updates = k.updates, late = k.lateUpdates, fixed = k.fixedUpdates, steps = k.routineSteps;
    world.RunFrames(6);
    EXPECT_EQ(k.updates, updates);
    EXPECT_EQ(k.lateUpdates, late);
    EXPECT_EQ(k.fixedUpdates, fixed);
    EXPECT_EQ(k.routineSteps, steps) << "its routine stopped";

    c.on(t);
    EXPECT_TRUE(t.leaf.activeInHierarchy());
    // The first call came when the component was added. This is checked before any frame runs, so
    // the hook has to fire within the switch itself.
    EXPECT_EQ(k.enabledCalls, 2);
    EXPECT_EQ(k.created, 1);
    world.RunFrames(6);
    EXPECT_EQ(k.started, 1);
    EXPECT_EQ(k.updates, updates + 6);
    EXPECT_EQ(k.lateUpdates, late + 6);
    // Only growth is checked, as the number of fixed steps doesn't have to match the number of
    // frames.
    EXPECT_GT(k.fixedUpdates, fixed);
    EXPECT_EQ(k.routineSteps, steps) << "a stopped routine stays stopped";
    EXPECT_EQ(k.disabledCalls, 1);
    {
        SCOPED_TRACE("switched on again");
        ExpectFound(world.scene(), t, true);
    }
}

// The last function turns each case's name into part of the test's name, so names must be unique
// and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Ways, ActivationTest,
    ::testing::Values(SwitchCase{"Itself", [](Tree &t) { t.leaf.SetActive(false); },
                                 [](Tree &t) { t.leaf.SetActive(true); }},
                      SwitchCase{"Parent", [](Tree &t) { t.mid.SetActive(false); },
                                 [](Tree &t) { t.mid.SetActive(true); }},
                      SwitchCase{"Grandparent", [](Tree &t) { t.root.SetActive(false); },
                                 [](Tree &t) { t.root.SetActive(true); }},
                      SwitchCase{"MovedUnderInactive", [](Tree &t) { t.leaf.transform().SetParent(&t.shelf.transform()); },
                                 [](Tree &t) { t.leaf.transform().SetParent(&t.mid.transform()); }}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

TEST(ActivationTest, ActiveSelfAndHierarchyAreSeparate) {
    TestScene world;
    Tree t(world);
    t.mid.SetActive(false);
    // The leaf is already inactive through its parent, so this must not call OnDisable a second
    // time.
    t.leaf.SetActive(false);
    t.mid.SetActive(true);
    EXPECT_TRUE(t.mid.activeInHierarchy());
    EXPECT_FALSE(t.leaf.activeSelf());
    EXPECT_FALSE(t.leaf.activeInHierarchy()) << "a parent switching on does not override the child's own switch";
    EXPECT_EQ(t.ticker.enabledCalls, 1);
    EXPECT_EQ(t.ticker.disabledCalls, 1);
}

TEST(ActivationTest, DisabledComponentGetsNoUpdatesAndStartsOnceWhenEnabled) {
    TestScene world;
    SceneObject &o = world.Create("Dummy");
    Ticker &k = o.AddComponent<Ticker>();
    // Disabled before the first frame, so OnEnable has already run but Start hasn't.
    k.SetEnabled(false);
    EXPECT_EQ(k.enabledCalls, 1);
    EXPECT_EQ(k.disabledCalls, 1);
    world.RunFrames(4);
    EXPECT_EQ(k.started, 0);
    EXPECT_EQ(k.updates + k.lateUpdates + k.fixedUpdates, 0);
    EXPECT_NE(world.scene().Find("Dummy"), nullptr) << "the object stays active";

    k.SetEnabled(true);
    // Repeating the same state must not call OnEnable again.
    k.SetEnabled(true);
    EXPECT_EQ(k.enabledCalls, 2);
    world.RunFrames(1);
    EXPECT_EQ(k.started, 1);
    EXPECT_EQ(k.updates, 1);
    k.SetEnabled(false);
    k.SetEnabled(true);
    world.RunFrames(2);
    EXPECT_EQ(k.started, 1);
    // One update from the frame before and two from these: switching off and on between frames
    // costs no update.
    EXPECT_EQ(k.updates, 3);
}

}  // namespace
}  // namespace arena
