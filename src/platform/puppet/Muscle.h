#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleProps.h"

#include <string>

namespace arena {

/// One physical body of the puppet and the animated bone it follows.
/// - `rigidbody` is the body (its collider, joint and MuscleHitRelay sit on the same object);
///   `joint` holds it to its parent muscle (empty for the root, the hips), `target` is the bone.
/// - `pinWeight` and `muscleWeight` are the muscle's strength right now, 0..1: behaviours lower them on
///   hits and let them regain; what acts is the puppet's overall weight × props × these.
/// - Muscles are listed parents first; the first is the root.
struct Muscle {
    std::string name;                // "ArmL"
    Ref<RigidBody> rigidbody;
    Ref<ConfigurableJoint> joint;    // to the parent muscle's body; empty for the root
    Ref<Transform> target;           // the animated bone
    MuscleProps props;
    float pinWeight = 1.0f;          // 0..1, now
    float muscleWeight = 1.0f;       // 0..1, now

    static void Describe(TypeInfo<Muscle> &t);
};

}  // namespace arena
