#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

#include <string>

namespace arena {

class Animation;
class Character;
class Collider;
class RigidBody;
class SceneObject;
class StuffHandler;
class Transform;

/// A nunchaku on the live copy of a self-managed item: a swipe that runs towards the dummy and starts
/// near it puts the nunchaku beside the dummy on the side the swipe comes from, plays its swing and flings
/// its hit body along the swipe. The swing's animation ends it with the "AnimationMessage" "end". The hit
/// body carries the impact rule that costs the dummy health; the nunchaku deals none itself.
class Nunchaku : public Component {
public:
    static constexpr float kReach = 2.2f;        // units: a swipe must start nearer the dummy than this
    static constexpr float kInFront = 0.1f;      // units the nunchaku stands before the swipe's start, towards the camera
    static constexpr float kSameX = 1e-3f;       // units: plane x changes below this count as none

    float offset = 1.0f;           // units beside the dummy where the nunchaku stands
    float force = 10.0f;           // m/s given to the hit body along the swipe
    Ref<SceneObject> model;        // the visible nunchaku; shown exactly while a swing is on
    Ref<Transform> hitCollider;    // the hit body: a child with a collider and a rigid body
    Ref<Animation> mAnimation;     // the swing; must raise "AnimationMessage" "end"
    Ref<Character> mCharacter;
    Ref<StuffHandler> mStuffHandler;
    Vector3 initTouchPos;          // screen px (x, y, 0) of the last touch-down
    Ref<RigidBody> rb;             // the hit body's
    Ref<Collider> coll;            // the hit body's

    void OnTouchDownCall(const Finger &finger);  // "OnTouchDownCall": where a swipe starts
    void OnSwipeEndCall(const Finger &finger);   // "OnSwipeEndCall": tries a swing
    void AnimationMessage(const std::string &message);  // "AnimationMessage": "end" finishes the swing

    /// Starts the swing where the nunchaku stands: model shown, clip played, hit body flung forward.
    void Hit();

    void OnCreate() override;

    static void Describe(TypeInfo<Nunchaku> &t);
};

}  // namespace arena
