#include "platform/core/Scene.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace arena {
namespace {

using ::testing::HasSubstr;

// FaultCaseName uses these values as array indices, so its list of names must keep the same order.
enum class FaultHook { Start, Update, LateUpdate, FixedUpdate };
enum class FaultKind { MissingReference, OtherException };

class Counter : public Component {
public:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    int updates = 0;
    int lateUpdates = 0;
};

/// Fails in one chosen hook, the way scene code fails: reading through a reference that was never set.
class Faulty : public Component {
public:
    void Start() override { Fail(FaultHook::Start); }
    void Update() override { Fail(FaultHook::Update); }
    void LateUpdate() override { Fail(FaultHook::LateUpdate); }
    void FixedUpdate() override { Fail(FaultHook::FixedUpdate); }

    FaultHook hook = FaultHook::Update;
    FaultKind kind = FaultKind::MissingReference;
    Ref<SceneObject> target;  // left empty
    int attempts = 0;

private:
    void Fail(FaultHook h) {
        if (h != hook) return;
        // Counted before the throw, as nothing after it would run.
        ++attempts;
        // Writing through the empty Ref is what throws. Once target is set, the same line simply
        // renames that object, which the recovery test relies on.
        if (kind == FaultKind::MissingReference) target->name = "unreachable";
        else throw std::runtime_error("jammed");
    }
};

class FaultTest : public ::testing::TestWithParam<std::tuple<FaultHook, FaultKind>> {};

TEST_P(FaultTest, FaultIsLoggedOnceWithItsPlaceAndTheFrameGoesOn) {
    const auto [hook, kind] = GetParam();
    LogCapture log;
    TestScene world;
    SceneObject &dummy = world.Create("Dummy", &world.Create("Arena"));
    Faulty &faulty = dummy.AddComponent<Faulty>();
    // Must be set before the first frame, because Start already runs in it.
    faulty.hook = hook;
    faulty.kind = kind;
    // Added after Faulty on the same object, so a fault that cut the object's update short would
    // leave these counts below 12.
    Counter &sibling = dummy.AddComponent<Counter>();
    Counter &bystander = world.CreateWith<Counter>("Bystander");

    world.RunFrames(12);
    EXPECT_EQ(sibling.updates, 12) << "the next component on the same object still updates";
    EXPECT_EQ(sibling.lateUpdates, 12);
    EXPECT_EQ(bystander.updates, 12);
    // Twelve frames of 1/60 s make 0.2 s, or about ten fixed steps of 0.02 s. FixedUpdate
    // therefore gets a lower bound of 9, not an exact count.
    EXPECT_GE(faulty.attempts, hook == FaultHook::Start ? 1 : 9);
    if (hook == FaultHook::Start) {
        // A Start that threw is not tried again in later frames.
        EXPECT_EQ(faulty.attempts, 1);
    } else if (hook != FaultHook::FixedUpdate) {
        EXPECT_EQ(faulty.attempts, 12);
    }

    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << "a fault hit every frame is reported once";
    EXPECT_THAT(errors[0], HasSubstr("Arena/Dummy"));
    EXPECT_THAT(errors[0], HasSubstr(faulty.typeName()));
}

using FaultParam = std::tuple<FaultHook, FaultKind>;

// Builds names such as "UpdateOtherException"; GoogleTest accepts only letters, digits and
// underscores here, and the names must be unique.
std::string FaultCaseName(const ::testing::TestParamInfo<FaultParam> &info) {
    static const char *const hooks[] = {"Start", "Update", "LateUpdate", "FixedUpdate"};
    return std::string(hooks[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) == FaultKind::MissingReference ? "MissingReference" : "OtherException");
}

INSTANTIATE_TEST_SUITE_P(Hooks, FaultTest,
                         ::testing::Combine(::testing::Values(FaultHook::Start, FaultHook::Update,
                                                              FaultHook::LateUpdate, FaultHook::FixedUpdate),
                                            ::testing::Values(FaultKind::MissingReference,
                                                              FaultKind::OtherException)),
                         FaultCaseName);

TEST(FaultLogTest, EachFaultingObjectIsReportedOnItsOwn) {
    LogCapture log;
    TestScene world;
    world.CreateWith<Faulty>("Left");
    world.CreateWith<Faulty>("Right");
    // Both objects fail in Update with the default settings, ten throws in all. Two errors show
    // that repeats are suppressed per object and not per component type.
    world.RunFrames(5);
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(log.CountContaining({"Left"}), 1);
    EXPECT_EQ(log.CountContaining({"Right"}), 1);
}

TEST(FaultLogTest, FaultStopsAfterTheReferenceIsSet) {
    LogCapture log;
    TestScene world;
    Faulty &faulty = world.CreateWith<Faulty>("Dummy");
    world.RunFrames(3);
    SceneObject &target = world.Create("Target");
    // Three failing frames have left one error; from here Update succeeds, so the count stays at
    // one.
    faulty.target = target;
    world.RunFrames(3);
    EXPECT_EQ(target.name, "unreachable") << "with the reference set the same code goes through";
    EXPECT_EQ(log.errors().size(), 1u);
}

// ---- engine systems ---------------------------------------------------------------------------------

enum class Stage { Input, FixedStep, AfterFixedStep, Tweens, Animation, Particles, EndOfFrame, ObjectDestroyed };
constexpr int kStages = 8;
const char *const kStageHooks[kStages] = {"OnInput",     "OnFixedStep", "OnAfterFixedStep", "OnTweens",
                                          "OnAnimation", "OnParticles", "OnEndOfFrame",     "OnObjectDestroyed"};

/// Counts every stage it is called in and fails in one of them.
class StageSystem : public SceneSystem {
public:
    explicit StageSystem(int failIn = -1) : m_failIn(failIn) {}
    int calls[kStages] = {};

    void OnInput(Scene &) override { Hit(Stage::Input); }
    void OnFixedStep(Scene &, float) override { Hit(Stage::FixedStep); }
    void OnAfterFixedStep(Scene &) override { Hit(Stage::AfterFixedStep); }
    void OnTweens(Scene &, float) override { Hit(Stage::Tweens); }
    void OnAnimation(Scene &, float) override { Hit(Stage::Animation); }
    void OnParticles(Scene &, float) override { Hit(Stage::Particles); }
    void OnEndOfFrame(Scene &) override { Hit(Stage::EndOfFrame); }
    void OnObjectDestroyed(Scene &, SceneObject &) override { Hit(Stage::ObjectDestroyed); }

private:
    void Hit(Stage s) {
        ++calls[static_cast<int>(s)];
        if (static_cast<int>(s) == m_failIn) {
            Ref<SceneObject> never;
            never->name = "unreachable";
        }
    }
    int m_failIn;
};

class FailingSystem : public StageSystem {
public:
    using StageSystem::StageSystem;
};

class SystemFaultTest : public ::testing::TestWithParam<int> {};

TEST_P(SystemFaultTest, FaultIsLoggedOnceWithTheSystemAndStageAndTheFrameGoesOn) {
    const int stage = GetParam();
    LogCapture log;
    TestScene world;
    FailingSystem &failing = world.scene().AddSystem(std::make_unique<FailingSystem>(stage));
    StageSystem &after = world.scene().AddSystem(std::make_unique<StageSystem>());
    Counter &counter = world.CreateWith<Counter>("Counter");
    world.Create("Doomed", &world.Create("DoomedParent"));
    const int objects = world.scene().objectCount();

    world.RunFrames(6);
    world.scene().Destroy(*world.scene().Find("DoomedParent"));
    world.RunFrames(6);

    EXPECT_EQ(counter.updates, 12);
    EXPECT_EQ(counter.lateUpdates, 12);
    EXPECT_EQ(world.scene().objectCount(), objects - 2) << "the destruction went through";
    for (int s = 0; s < kStages; ++s) {
        SCOPED_TRACE(kStageHooks[s]);
        EXPECT_EQ(after.calls[s], failing.calls[s]) << "the next system runs in every stage";
        EXPECT_GT(after.calls[s], 0);
    }
    EXPECT_EQ(after.calls[static_cast<int>(Stage::ObjectDestroyed)], 2);
    EXPECT_EQ(after.calls[static_cast<int>(Stage::Input)], 12);

    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << "a fault hit every frame is reported once";
    EXPECT_THAT(errors[0], HasSubstr("FailingSystem"));
    EXPECT_THAT(errors[0], HasSubstr(kStageHooks[stage]));
    EXPECT_THAT(errors[0], HasSubstr("empty"));
}

INSTANTIATE_TEST_SUITE_P(Stages, SystemFaultTest, ::testing::Range(0, kStages),
                         [](const ::testing::TestParamInfo<int> &info) { return std::string(kStageHooks[info.param]); });

}  // namespace
}  // namespace arena
