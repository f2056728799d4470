// The engine's promises to itself: checked in debug builds (the sanitizer run), free in release.
#include "platform/core/Assert.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/detail/SceneBuilder.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace arena {
namespace {

TEST(ArenaAssertTest, AKeptPromiseCostsOneLookInDebugAndNoneInRelease) {
    int looks = 0;
    ARENA_ASSERT(++looks > 0, "the condition holds");
#ifdef NDEBUG
    EXPECT_EQ(looks, 0) << "a release build never evaluates the condition";
#else
    EXPECT_EQ(looks, 1);
#endif
}

Routine Finishes() { co_return; }

struct BrokenPromise {
    const char *name;
    std::function<void()> breakIt;
    const char *report;  // what the abort message must say
};

void PrintTo(const BrokenPromise &p, std::ostream *os) { *os << p.name; }

class AssertDeathTest : public ::testing::TestWithParam<BrokenPromise> {};

TEST_P(AssertDeathTest, ABrokenPromiseAbortsNamingItsReason) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are compiled out of release builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GetParam().breakIt(), GetParam().report);
#endif
}

const BrokenPromise kBroken[] = {
    {"TheMacroItself", [] { ARENA_ASSERT(1 + 1 == 3, "arithmetic holds"); },
     "assertion failed: arithmetic holds \\(1 \\+ 1 == 3\\)"},
    {"RoutineResumedAfterItEnded",
     [] {
         Routine r = Finishes();
         r.Resume();  // runs to its end
         r.Resume();
     },
     "only a suspended routine resumes"},
    {"EndedRoutineAskedWhetherItsWaitIsOver",
     [] {
         Routine r = Finishes();
         r.Resume();
         (void)r.Ready(1, 0.0);
     },
     "only a suspended routine waits"},
    {"ComponentAskedForItsObjectBeforeAttached",
     [] {
         Component loose;
         (void)loose.scene();
     },
     "set before any hook runs"},
    {"PrototypeUnderALiveObject",
     [] {
         TestScene world;
         SceneBuilder(world.scene()).CreatePrototype("Effect", &world.Create("Live").transform());
     },
     "a prototype hangs only under a prototype"},
    {"DormantObjectInsideATemplatesOriginal",
     [] {
         TestScene world;
         SceneObject &original = SceneBuilder(world.scene()).CreatePrototype("Effect", nullptr);
         SceneBuilder(world.scene()).CreateDormant("Spark", &original.transform());
     },
     "a template's original holds only prototypes"},
    {"TemplatesOriginalMadeLive",
     [] {
         TestScene world;
         SceneBuilder(world.scene()).MakeLive(SceneBuilder(world.scene()).CreatePrototype("Effect", nullptr));
     },
     "a template's original never goes live"},
};

INSTANTIATE_TEST_SUITE_P(Promises, AssertDeathTest, ::testing::ValuesIn(kBroken),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
