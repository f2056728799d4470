// Straight-line travel to a point or after a transform: arrival rules, the one arrival message, the
// arrival effect and self-removal, and targets or receivers that go away mid-flight.
#include "interaction/MoveObject.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfo.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

/// Stands in for the dummy's reaction: writes down every object that reported its arrival.
class ArrivalProbe : public Component {
public:
    // In order of arrival, repeats included, so the size counts messages. The pointers are not
    // owned and may dangle once a mover removes itself; the removal test therefore reads only the
    // size.
    std::vector<SceneObject *> arrived;
    void ObjectOnTarget(SceneObject *obj) { arrived.push_back(obj); }
    // Makes the method reachable by its message name; the object named "Wrong" in the last test
    // has no such entry.
    static void Describe(TypeInfo<ArrivalProbe> &t) { t.Message("ObjectOnTarget", &ArrivalProbe::ObjectOnTarget); }
};

// Gives each test a fresh mover that reports to a probe on a separate object, so either one can be
// destroyed without the other.
class MoveObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject &o = world.Create("Thrown");
        mover = &o.AddComponent<MoveObject>();
        receiver = &world.CreateWith<ArrivalProbe>("Reactions");
        mover->objMsg = &receiver->gameObject();
    }

    // Reads through `mover`, so it must not be called after the mover has removed itself.
    Vector3 Position() const { return mover->transform().position(); }
    /// Frames until the mover reports arrival (at most `limit`), -1 when it never does.
    int FramesToArrive(int limit = 600) {
        // The frame runs before the check, so the smallest result is 1, even for a mover that
        // starts on its goal.
        for (int frame = 1; frame <= limit; ++frame) {
            world.RunFrames(1);
            if (mover->isTargetPos) return frame;
        }
        return -1;
    }

    TestScene world;
    MoveObject *mover = nullptr;
    ArrivalProbe *receiver = nullptr;
};

// One straight trip: `speed` is in units per second, and `stopDistance` is how far from `to` the
// mover may halt, with 0 meaning exactly on it.
struct Trip {
    const char *name;
    Vector3 from, to;
    float speed, stopDistance;
};
void PrintTo(const Trip &t, std::ostream *os) { *os << t.name; }

class MoveObjectTrips : public MoveObjectTest, public ::testing::WithParamInterface<Trip> {};

TEST_P(MoveObjectTrips, ArrivesAtSpeedWithinStopDistanceAndReportsOnce) {
    const Trip &trip = GetParam();
    mover->transform().SetPosition(trip.from);
    mover->stopDistance = trip.stopDistance;
    mover->MoveToTarget(trip.to, trip.speed);
    // Holds even for the trip of zero length: arrival is decided in a frame, not inside
    // MoveToTarget.
    ASSERT_FALSE(mover->isTargetPos);

    const float step = trip.speed * TestScene::kFrame;
    const float travel = Vector3::Distance(trip.from, trip.to) - trip.stopDistance;
    // Whole frames needed to cover the distance. StopShort has 10 - 1.5 = 8.5 units to go, 2.125 s
    // at speed 4. The small subtraction keeps rounding noise from adding a frame when the division
    // comes out even.
    const int expected = static_cast<int>(std::ceil(travel / step - 1e-3f));
    const int frames = FramesToArrive();
    ASSERT_GT(frames, 0) << "never arrived";
    // The tolerance of one frame also covers AlreadyThere, where the formula gives 0 but arrival
    // takes one frame.
    EXPECT_NEAR(frames, expected, 1) << "travels at its speed, not faster or slower";

    const float left = Vector3::Distance(Position(), trip.to);
    if (trip.stopDistance == 0.0f) EXPECT_EQ(Position(), trip.to) << "lands exactly on the point";
    else EXPECT_LE(left, trip.stopDistance + 1e-4f);
    // Adding one step back gives the distance a frame earlier, which must still have been outside
    // the stop distance.
    EXPECT_GT(left + step, trip.stopDistance) << "stopped the first frame it was close enough";

    // Extra frames after arrival, to catch a repeated message or further drift.
    world.RunFrames(60);
    ASSERT_EQ(receiver->arrived.size(), 1u) << "one arrival, one message";
    EXPECT_EQ(receiver->arrived[0], &mover->gameObject());
    EXPECT_NEAR(Vector3::Distance(Position(), trip.to), left, 1e-6f) << "idle after arrival";
}

// Exact covers 5 units (a 3-4-5 triangle) at speed 5, so one second. StepOvershoots has a step
// longer than its 0.05 units and must land on the point, not beyond it.
INSTANTIATE_TEST_SUITE_P(Cases, MoveObjectTrips,
                         ::testing::Values(Trip{"Exact", {0, 1, 0}, {3, 1, 4}, 5.0f, 0.0f},
                                           Trip{"StopShort", {0, 0, 0}, {0, 0, 10}, 4.0f, 1.5f},
                                           Trip{"StepOvershoots", {0, 0, 0}, {0.05f, 0, 0}, 20.0f, 0.0f},
                                           Trip{"AlreadyThere", {2, 2, 2}, {2, 2, 2}, 1.0f, 0.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MoveObjectTest, ChasesAMovingTransformUntilItCatchesUp) {
    SceneObject &target = world.Create("Camera");
    target.transform().SetPosition({0, 0, 2});
    mover->stopDistance = 0.25f;
    mover->MoveToTarget(&target.transform(), 3.0f);

    // The target runs away at 2 units/s: the mover closes only 1 unit/s.
    int frames = 0;
    // The cap ends the loop if the mover never catches up; the assertion after it then fails.
    while (!mover->isTargetPos && frames < 600) {
        // The target moves before the frame runs, so the mover steers by the new position and the
        // distance checks below compare places from the same frame.
        target.transform().SetPosition(target.transform().position() + Vector3(0, 0, 2.0f * TestScene::kFrame));
        world.RunFrames(1);
        ++frames;
        // Guards against late arrival: while none is reported, the gap must still be wider than
        // the stop distance.
        if (!mover->isTargetPos) {
            ASSERT_GT(Vector3::Distance(Position(), target.transform().position()), mover->stopDistance);
        }
    }
    ASSERT_TRUE(mover->isTargetPos);
    // The gap shrinks from 2 to 0.25 at 3 - 2 = 1 unit/s, which takes 1.75 s.
    EXPECT_NEAR(frames * TestScene::kFrame, (2.0f - 0.25f) / 1.0f, 0.05f) << "caught up at the closing speed";
    EXPECT_LE(Vector3::Distance(Position(), target.transform().position()), 0.25f + 1e-4f);
    EXPECT_EQ(receiver->arrived.size(), 1u);
}

// MoveToTarget with a point does not clear a transform given earlier, and the transform wins.
TEST_F(MoveObjectTest, AFollowedTransformSetBeforeOutlivesAMoveToAPoint) {
    SceneObject &target = world.Create("Camera");
    target.transform().SetPosition({0, 0, 1});
    mover->MoveToTarget(&target.transform(), 60.0f);
    mover->MoveToTarget(Vector3(5, 5, 5), 60.0f);
    // The transform is 1 unit away and the point about 8.7, so arriving in one frame at this speed
    // already shows which goal was used.
    ASSERT_EQ(FramesToArrive(), 1);
    EXPECT_EQ(Position(), Vector3(0, 0, 1)) << "the followed transform still replaces the point";
}

TEST_F(MoveObjectTest, ATargetDestroyedMidFlightLeavesItsLastPlaceAsTheGoal) {
    SceneObject &target = world.Create("Camera");
    target.transform().SetPosition({0, 0, 4});
    mover->MoveToTarget(&target.transform(), 2.0f);
    world.RunFrames(10);
    // Moved off its first place, so the final check can tell the last seen position (0, 1, 4) from
    // the starting one (0, 0, 4).
    target.transform().SetPosition({0, 1, 4});
    world.RunFrames(1);  // seen here once more
    world.scene().Destroy(target);
    world.RunFrames(1);
    // The reference reads as null after the destruction, so from here on the mover can only use
    // the position it remembered.
    ASSERT_EQ(mover->targetTransform.Get(), nullptr);

    ASSERT_GT(FramesToArrive(), 0);
    EXPECT_EQ(Position(), Vector3(0, 1, 4));
    EXPECT_EQ(receiver->arrived.size(), 1u);
}

TEST_F(MoveObjectTest, AReceiverGoneMidFlightIsNoReasonToStopOrCrash) {
    mover->MoveToTarget(Vector3(0, 0, 1), 3.0f);
    // Five frames at 3 units/s do not cover the whole unit, so the receiver disappears while the
    // mover is still travelling.
    world.RunFrames(5);
    world.scene().Destroy(receiver->gameObject());
    ASSERT_GT(FramesToArrive(), 0);
    EXPECT_EQ(Position(), Vector3(0, 0, 1));
}

TEST_F(MoveObjectTest, ArrivalLeavesTheEffectAtTheOffsetAndRemovesTheMover) {
    SceneObject &proto = SceneBuilder(world.scene()).CreatePrototype("Splash", nullptr);
    mover->destroyParticles = Template{"fx/splash", Ref<SceneObject>(proto)};
    mover->particlesOnTarget = true;
    mover->particlesOffset = {0, 0.5f, 0};
    mover->destroyOnTarget = true;
    Ref<SceneObject> self = &mover->gameObject();
    mover->MoveToTarget(Vector3(1, 0, 0), 30.0f);

    world.RunFrames(3);
    EXPECT_FALSE(self) << "removed at the end of its arrival frame";
    std::vector<SceneObject *> splashes;
    for (Transform *root : world.scene().roots())
        if (root->gameObject().name == "Splash(Clone)") splashes.push_back(&root->gameObject());
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0]->transform().position(), Vector3(1, 0.5f, 0));
    EXPECT_EQ(splashes[0]->transform().rotation(), Quaternion::identity);
    EXPECT_EQ(receiver->arrived.size(), 1u) << "the receiver heard before the mover went";
}

TEST_F(MoveObjectTest, AReceiverThatCannotHearArrivalsIsReported) {
    // Created before the first trip so that it catches whatever the arrivals log.
    LogCapture log;
    mover->objMsg = &world.Create("Wrong");
    mover->MoveToTarget(Vector3(0, 0, 0.1f), 30.0f);
    world.RunFrames(2);
    // A second arrival at the same deaf receiver, to show that the report is not repeated.
    mover->MoveToTarget(Vector3(0, 0, 0.2f), 30.0f);
    world.RunFrames(2);
    EXPECT_EQ(log.CountContaining({"Wrong", "ObjectOnTarget"}), 1) << "once, naming the object";
}

}  // namespace
}  // namespace arena
