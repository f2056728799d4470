// The timed self-destruct of dropped items: counts from its first frame, pauses while disabled.
#include "platform/effects/SelfDestruct.h"

#include "support/TestScene.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

TEST(SelfDestruct, DestroysItsObjectTheDelayAfterItFirstRuns) {
    TestScene t;
    SelfDestruct &s = t.CreateWith<SelfDestruct>("Crate");
    s.delay = 0.5f;
    Ref<SceneObject> crate(s.gameObject());
    t.RunFrames(29);
    EXPECT_TRUE(crate);
    t.RunFrames(1);
    EXPECT_FALSE(crate) << "30 frames of 1/60 s are 0.5 s";
}

TEST(SelfDestruct, WaitsWhileDisabledAndCountsOnOnceEnabled) {
    TestScene t;
    SelfDestruct &s = t.CreateWith<SelfDestruct>("Dragged");
    s.delay = 0.5f;
    s.SetEnabled(false);  // the item router holds it while a finger drags the copy
    Ref<SceneObject> copy(s.gameObject());
    t.RunSeconds(3.0f);
    EXPECT_TRUE(copy);
    s.SetEnabled(true);
    t.RunFrames(29);
    EXPECT_TRUE(copy);
    t.RunFrames(1);
    EXPECT_FALSE(copy);
}

TEST(SelfDestruct, ZeroDelayGoesAtTheEndOfTheFirstFrame) {
    TestScene t;
    SelfDestruct &s = t.CreateWith<SelfDestruct>("Spark");
    s.delay = 0.0f;
    Ref<SceneObject> spark(s.gameObject());
    t.RunFrames(1);
    EXPECT_FALSE(spark);
}

}  // namespace
}  // namespace arena
