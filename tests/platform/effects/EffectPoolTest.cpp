// Effect copies shown again instead of made again: the scene's shared pool takes a copy back when its
// timer ends and shows it at the next place; a storm of effects keeps at most the pool's capacity and
// reuses the copy shown longest ago; a weapon's own pool keeps its copies out.
#include "platform/effects/EffectPool.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/effects/SelfDestruct.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace arena {
namespace {

/// A template made in code: a root with a self-destruct timer of `delay` s (on a child when `timerBelow`).
Template Puff(TestScene &t, const std::string &name, float delay, bool timerBelow = false) {
    SceneObject &root = SceneBuilder(t.scene()).CreatePrototype(name, nullptr);
    SceneObject &holder = timerBelow ? SceneBuilder(t.scene()).CreatePrototype("Smoke", &root.transform()) : root;
    holder.AddComponent<SelfDestruct>().delay = delay;
    return Template{name, Ref<SceneObject>(root)};
}

TEST(SharedEffectPool, ACopyWhoseTimerEndsIsPutAwayAndShownAgainWithItsWholeTimeAtTheNextPlace) {
    TestScene t;
    const Template puff = Puff(t, "Puff", 0.5f);
    EffectPool &pool = EffectPool::Of(t.scene());
    EXPECT_EQ(&pool, &EffectPool::Of(t.scene())) << "one pool for the scene";

    SceneObject *first = pool.Spawn(t.scene(), puff, Vector3(1.0f, 0.0f, 0.0f), Quaternion::identity);
    ASSERT_NE(first, nullptr);
    Ref<SceneObject> kept(first);
    EXPECT_TRUE(first->activeInHierarchy());
    t.RunFrames(30);
    ASSERT_TRUE(kept) << "put away, not destroyed";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.idleCount(), 1);

    SceneObject *second = pool.Spawn(t.scene(), puff, Vector3(0.0f, 2.0f, 3.0f), Quaternion::identity);
    EXPECT_EQ(second, first) << "the put-away copy is shown again";
    EXPECT_TRUE(second->activeSelf());
    EXPECT_LT(Vector3::Distance(second->transform().position(), Vector3(0.0f, 2.0f, 3.0f)), 1e-5f);
    t.RunFrames(29);
    EXPECT_TRUE(second->activeSelf()) << "its timer started over";
    t.RunFrames(1);
    EXPECT_FALSE(second->activeSelf());

    // Effects one after another for a while: still the one copy, and nothing new in the scene.
    const int objects = t.scene().objectCount();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(pool.Spawn(t.scene(), puff, Vector3(static_cast<float>(i), 0.0f, 0.0f), Quaternion::identity), first);
        t.RunFrames(31);
    }
    EXPECT_EQ(pool.copyCount(), 1);
    EXPECT_EQ(t.scene().objectCount(), objects);
}

TEST(SharedEffectPool, AStormKeepsAtMostTheCapacityAndStartsOverTheCopyShownLongestAgo) {
    TestScene t;
    const Template puff = Puff(t, "Puff", 2.0f);
    EffectPool &pool = EffectPool::Of(t.scene());
    const int cap = pool.capacity();
    std::vector<SceneObject *> shown;
    for (int i = 0; i < cap + 3; ++i)
        shown.push_back(pool.Spawn(t.scene(), puff, Vector3(static_cast<float>(i), 0.0f, 0.0f), Quaternion::identity));
    EXPECT_EQ(pool.copyCount(), cap);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[static_cast<size_t>(cap + i)], shown[static_cast<size_t>(i)]) << "effect " << cap + i;
        EXPECT_NEAR(shown[static_cast<size_t>(i)]->transform().position().x, static_cast<float>(cap + i), 1e-5f)
            << "moved to its new place";
    }
    EXPECT_NE(shown[static_cast<size_t>(cap)], shown[static_cast<size_t>(cap + 1)]);
    // One put back while the rest are out is the next one shown, ahead of the oldest.
    t.RunFrames(1);
    SceneObject *middle = shown[static_cast<size_t>(cap / 2)];
    ASSERT_TRUE(EffectPool::PutBack(*middle));
    EXPECT_EQ(pool.Spawn(t.scene(), puff, Vector3::zero, Quaternion::identity), middle);
}

TEST(SharedEffectPool, ACopyRemovedBySomethingElseIsReplacedAndAnOrdinaryObjectIsNotTakenBack) {
    TestScene t;
    const Template puff = Puff(t, "Puff", 0.2f);
    EffectPool &pool = EffectPool::Of(t.scene());
    SceneObject *copy = pool.Spawn(t.scene(), puff, Vector3::zero, Quaternion::identity);
    t.scene().Destroy(*copy);  // a sweep of the arena
    t.RunFrames(1);
    SceneObject *again = pool.Spawn(t.scene(), puff, Vector3::zero, Quaternion::identity);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(pool.copyCount(), 1);

    SceneObject &plain = t.Create("Plain");
    EXPECT_FALSE(EffectPool::Keeps(plain));
    EXPECT_FALSE(EffectPool::PutBack(plain));
    EXPECT_TRUE(plain.activeSelf());
}

TEST(SharedEffectPool, ATemplateWhoseTimerIsBelowItsRootGetsPlainCopies) {
    TestScene t;
    const Template smoke = Puff(t, "Chimney", 0.5f, true);
    EffectPool &pool = EffectPool::Of(t.scene());
    SceneObject *copy = pool.Spawn(t.scene(), smoke, Vector3::zero, Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(EffectPool::Keeps(*copy));
    EXPECT_EQ(pool.copyCount(), 0);
    Ref<SceneObject> part(copy->transform().children().front()->gameObject());
    t.RunFrames(30);
    EXPECT_FALSE(part) << "its timer removes its part as for any copy";
}

TEST(SharedEffectPool, WarmedCopiesStartNothingUntilShownAndAreShownBeforeAnyNewCopyIsMade) {
    TestScene t;
    const Template puff = Puff(t, "Puff", 0.5f);
    EffectPool &pool = EffectPool::Of(t.scene());
    pool.Warm(t.scene(), puff, 3);
    t.RunFrames(2);
    EXPECT_EQ(pool.copyCount(), 3);
    EXPECT_EQ(pool.idleCount(), 3);
    const int objects = t.scene().objectCount();
    std::vector<SceneObject *> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(pool.Spawn(t.scene(), puff, Vector3::zero, Quaternion::identity));
    EXPECT_EQ(t.scene().objectCount(), objects) << "the warmed copies were taken";
    for (SceneObject *s : shown) EXPECT_TRUE(s->activeInHierarchy());
    t.RunFrames(29);
    for (SceneObject *s : shown) EXPECT_TRUE(s->activeSelf()) << "the whole delay from being shown";
    t.RunFrames(1);
    EXPECT_EQ(pool.idleCount(), 3);
}

TEST(WeaponEffectPool, CopiesStayOutForGoodAndTheOldestIsShownAgain) {
    TestScene t;
    const Template flash = Puff(t, "Flash", 0.2f);
    EffectPool pool(2);
    SceneObject *a = pool.Spawn(t.scene(), flash, Vector3::zero, Quaternion::identity);
    SceneObject *b = pool.Spawn(t.scene(), flash, Vector3::zero, Quaternion::identity);
    t.RunSeconds(2.0f);
    EXPECT_TRUE(a->activeSelf()) << "its own timer is off";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(EffectPool::PutBack(*a)) << "only the weapon lets its copies go";
    EXPECT_EQ(pool.Spawn(t.scene(), flash, Vector3::zero, Quaternion::identity), a);
    EXPECT_EQ(pool.Spawn(t.scene(), flash, Vector3::zero, Quaternion::identity), b);
    Ref<SceneObject> ra(a), rb(b);
    pool.Release(t.scene(), 0.1f);
    t.RunSeconds(0.2f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

}  // namespace
}  // namespace arena
