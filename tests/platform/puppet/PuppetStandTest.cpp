// Left alone, the dummy stands on its own muscles and what is drawn is where the bodies are.
#include "PuppetArena.h"

#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace arena {
namespace {

TEST(PuppetStand, StandsUntouchedForAMinuteWithoutSaggingOrLosingBalance) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    int lost = 0;
    a.behaviour().onLoseBalance.AddListener([&] { ++lost; });
    const Vector3 start = p.CenterOfMass(0);
    float worstDrop = 0.0f, worstDrift = 0.0f;
    bool normal = true;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        a.test().RunFrames(1);
        const Vector3 hips = p.CenterOfMass(0);
        worstDrop = std::max(worstDrop, std::fabs(hips.y - start.y));
        worstDrift = std::max(worstDrift, Vector3(hips.x - start.x, 0.0f, hips.z - start.z).magnitude());
        normal = normal && a.behaviour().state == PuppetBehaviour::State::Normal;
    }
    RecordProperty("hips_height_change_m", std::to_string(worstDrop));
    EXPECT_LT(worstDrop, 0.05f);
    EXPECT_LT(worstDrift, 0.05f);
    EXPECT_TRUE(normal);
    EXPECT_EQ(lost, 0);
    EXPECT_LT(p.MaxSpeed(), 0.5f) << "standing still, not trembling";
}

TEST(PuppetStand, TheBonesShowWhereTheBodiesAre) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    // Knock it about, so the physical pose is far from the animated one.
    p.Hit(a.Muscle("Spine"), 1.0f, Vector3(0, 0, 300), p.CenterOfMass(a.Muscle("Spine")));
    a.test().RunSeconds(0.7f);
    for (const Muscle &m : p.muscles) {
        const Transform &body = m.rigidbody->transform();
        const Transform &bone = *m.target;
        EXPECT_LT(Quaternion::Angle(body.rotation(), bone.rotation()), 0.1f) << m.name;
        EXPECT_LT(Vector3::Distance(body.position(), bone.position()), 0.03f) << m.name;
    }
    EXPECT_LT(Vector3::Distance(p.muscles[0].rigidbody->transform().position(), p.muscles[0].target->position()), 1e-3f)
        << "the root is placed exactly";
    // What hangs on a bone rides along: the hand anchor sits at the forearm body's end.
    const int forearm = a.Muscle("ArmLowR");
    const Transform *anchor = a.scene().Find("SpawnHandR") ? &a.scene().Find("SpawnHandR")->transform() : nullptr;
    ASSERT_NE(anchor, nullptr);
    const Transform &body = p.muscles[static_cast<size_t>(forearm)].rigidbody->transform();
    EXPECT_LT(Vector3::Distance(body.InverseTransformPoint(anchor->position()), Vector3(0, -0.34f, 0.04f)), 0.05f);
}

TEST(PuppetStand, BetweenFramesTheBonesGetTheirAnimatedPoseBack) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    a.test().RunSeconds(0.5f);
    p.Hit(a.Muscle("Head"), 1.0f, Vector3(0, 0, 60), p.CenterOfMass(a.Muscle("Head")));
    a.test().RunSeconds(0.2f);
    // The Hips bone's position is animated by no idle track: if the physical pose leaked into what the
    // animator starts from, the targets would follow the body down instead of holding it up.
    const Transform &hipsBone = *p.muscles[0].target;
    EXPECT_LT(Vector3::Distance(p.TargetCenterOfMass(0), hipsBone.parent()->TransformPoint(Vector3(0, 0.97f, 0))), 1e-3f);
}

}  // namespace
}  // namespace arena
