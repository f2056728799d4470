// Jelly wobble: a change of the body's velocity stretches the object along it (in the object's own
// axes, whatever its turn), the wobble dies down, and the object is back at its rest scale exactly.
#include "platform/effects/VertexMotionSensor.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace arena {
namespace {

// Gives a rigid body a sudden velocity and watches, frame by frame, the local scale of the object
// that carries the VertexMotionSensor. The parameterised test takes one Kick per case: it first
// confirms that a still body leaves the scale alone, then checks the stretch just after the kick,
// then the exact return to rest. The second test puts the sensor on a child of the body and
// compares how long two stiffness values take to settle. Each case builds its own scene, so no
// motion carries over.
struct Kick {
    const char *name;
    float yaw;         // degrees the jelly is turned
    Vector3 velocity;  // world, given at once
    // Index into Vector3, so 0 is x and 2 is z. At yaw 90 a push along world x lies along local z,
    // hence the 2 in SideKickOnTurnedJelly.
    int stretchedAxis; // local axis that must grow
    bool stopAfter;    // the body is stopped again (else it keeps gliding at that speed)
};

class WobbleKick : public ::testing::TestWithParam<Kick> {};

TEST_P(WobbleKick, StretchesAlongTheVelocityChangeAndSettlesToRest) {
    const Kick &k = GetParam();
    TestScene t;
    SceneObject &jelly = t.Create("Jelly");
    const Vector3 rest{1.0f, 2.0f, 1.5f};
    jelly.transform().SetEulerAngles({0.0f, k.yaw, 0.0f});
    jelly.transform().SetLocalScale(rest);
    jelly.AddComponent<MeshRenderer>().mesh = BuiltinMeshes::Get("box");
    jelly.AddComponent<SphereCollider>().radius = 0.3f;
    RigidBody &body = jelly.AddComponent<RigidBody>();
    // Without gravity the kick is the only change of velocity; a falling body would change speed
    // every frame and never count as still.
    body.useGravity = false;
    body.allowSleep = false;
    VertexMotionSensor &sensor = jelly.AddComponent<VertexMotionSensor>();
    t.RunFrames(10);
    ASSERT_EQ(jelly.transform().localScale(), rest) << "a still body does not wobble";

    body.SetVelocity(k.velocity);
    t.RunFrames(4);
    const Vector3 s = jelly.transform().localScale();
    EXPECT_FALSE(sensor.atRest());
    for (int i = 0; i < 3; ++i) {
        // Compared as a ratio because the rest scale is uneven: on y, where rest is 2, a stretch
        // of 1.05 means a scale of 2.1.
        const float ratio = s[i] / rest[i];
        if (i == k.stretchedAxis) {
            EXPECT_GT(ratio, 1.05f) << "axis " << i;
        } else {
            EXPECT_LT(ratio, 0.99f) << "axis " << i << " thins to keep the volume";
        }
    }

    float widest = 0.0f;
    // Stopping is a second velocity change, opposite to the first. The gliding cases skip it and
    // show that steady speed alone does not keep the wobble alive.
    if (k.stopAfter) body.SetVelocity(Vector3::zero);
    for (int f = 0; f < 60 * 4; ++f) {
        t.RunFrames(1);
        const Vector3 now = jelly.transform().localScale();
        widest = std::max(widest, now[k.stretchedAxis] / rest[k.stretchedAxis]);
        EXPECT_LE(now[k.stretchedAxis] / rest[k.stretchedAxis], 1.0f + sensor.maxStretch + 1e-4f);
    }
    EXPECT_TRUE(sensor.atRest()) << "still wobbling 4 s later";
    EXPECT_EQ(jelly.transform().localScale(), rest);
    EXPECT_GT(widest, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Wobble, WobbleKick,
                         ::testing::Values(Kick{"SideKickStopped", 0.0f, {4.0f, 0.0f, 0.0f}, 0, true},
                                           Kick{"SideKickOnTurnedJelly", 90.0f, {4.0f, 0.0f, 0.0f}, 2, true},
                                           Kick{"UpwardKickGliding", 0.0f, {0.0f, 3.0f, 0.0f}, 1, false},
                                           Kick{"ForwardKickGliding", 90.0f, {0.0f, 0.0f, -5.0f}, 0, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Wobble, FollowsABodyOnAParentAndStiffnessSetsHowLongItLasts) {
    auto settleFrames = [](float stiffness) {
        TestScene t;
        SceneObject &item = t.Create("Item");
        item.AddComponent<SphereCollider>().radius = 0.3f;
        RigidBody &body = item.AddComponent<RigidBody>();
        body.useGravity = false;
        body.allowSleep = false;
        SceneObject &look = t.Create("Look", &item);
        look.AddComponent<MeshRenderer>().mesh = BuiltinMeshes::Get("sphere");
        VertexMotionSensor &sensor = look.AddComponent<VertexMotionSensor>();
        sensor.stiffness = stiffness;
        sensor.damping = 6.0f;
        t.RunFrames(2);
        body.SetVelocity({0.0f, 0.0f, 3.0f});
        // One frame lets the sensor notice the kick; otherwise it could still be at rest and the
        // loop below would end with zero frames.
        t.RunFrames(1);
        int frames = 0;
        bool moved = false;
        // The cap of 600 frames, 10 s, ends the loop even if the wobble never dies; reaching it
        // fails the checks below.
        while (!sensor.atRest() && frames < 600) {
            moved = moved || look.transform().localScale() != Vector3::one;
            t.RunFrames(1);
            ++frames;
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(look.transform().localScale(), Vector3::one);
        return frames;
    };
    const int soft = settleFrames(60.0f), firm = settleFrames(400.0f);
    EXPECT_LT(soft, 600);
    EXPECT_LT(firm, 600);
    EXPECT_GT(soft, 0);
    EXPECT_NE(soft, firm);
}

}  // namespace
}  // namespace arena
