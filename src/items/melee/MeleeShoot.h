#pragma once

#include "items/firearms/HitRigidbodyPool.h"
#include "items/melee/MeleeObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

#include <string>
#include <vector>

namespace arena {

class AudioSource;
class Character;
class MuscleHitRelay;
class RigidBody;
class StuffHandler;
class StuffObject;

/// A melee weapon on the live copy of a self-managed item: a tap swings at the tapped point, a swipe
/// along the swipe on the item plane. A swing that reaches a dummy muscle costs the dummy the item's
/// damage and pays its coins at once; the muscle is hit after a delay, with a sound and an effect.
/// Each swing shows the next of its poses at the point of impact; the pose's animation hides it again.
class MeleeShoot : public Component {
public:
    static constexpr float kRange = 100.0f;        // units the tap ray and both sphere casts reach
    static constexpr float kTapRadius = 0.36f;     // units: the sphere that finds a muscle beside the tap ray
    static constexpr float kSwipeRadius = 0.25f;   // units: the sphere swept along a swipe
    static constexpr float kTapHitDelay = 0.12f;   // s from a tap to its muscle hit
    static constexpr float kSwipeHitDelay = 1.12f; // s from a swipe's release to its muscle hit
    static constexpr float kEffectLinger = 2.0f;   // s the last effects play on after the weapon goes

    float force = 1.0f;    // × the hit direction: the muscle hit's impulse
    float unpin = 1.0f;    // how much a muscle hit unpins
    float xForce = 1.0f;   // the dummy slide's sideways multiplier
    float zForce = 1.0f;   // the dummy slide's forward multiplier
    LayerMask hitlayerMask;                  // what the swings' casts can hit
    std::vector<MeleeObject> meleeObjects;   // the poses, in turn; at least one
    std::vector<AudioClipHandle> hitSounds;  // at least one; the first also for a swing that hits no body
    std::vector<Template> hitParticles;      // at least one; the first also for a swing that hits no body
    Template collisionPrefab;                // handed to the delayed hit, shown at a muscle hit
    int currentMeleeObj = 0;                 // the pose that swings next
    Ref<Character> mCharacter;
    Ref<StuffHandler> mStuffHandler;
    Ref<AudioSource> audioSource;            // the shared one
    Vector3 touchDownPos;                    // screen px (x, y, 0) of the last touch-down
    Ref<StuffObject> mStuffObject;

    /// "OnTouchDownCall": where a swipe will start.
    void OnTouchDownCall(const Finger &finger);
    /// "OnTapCall": a tap swing at the finger.
    void OnTapCall(const Finger &finger);
    /// "OnSwipeEndCall": a swipe swing from the touch-down to the finger.
    void OnSwipeEndCall(const Finger &finger);
    /// "AnimationMessage": hides the pose of that name.
    void AnimationMessage(const std::string &name);

    /// The tap swing at screen position `pos` (px, z ignored).
    void Throw(Vector3 pos);
    /// Shows or hides the graphics of all poses.
    void GraphicsOnOff(bool onOff);
    /// The first pose named `mo_name` (exact), or null.
    MeleeObject *FindMeleeObject(const std::string &mo_name);

    void OnCreate() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<MeleeShoot> &t);

private:
    void SwipeSwing(const Finger &finger);
    /// Damage and coins now, the muscle (or body) hit after `delay` s, with a drawn sound and effect.
    void LandHit(RigidBody &body, const Vector3 &point, const Vector3 &direction, float delay);
    /// Puts the current pose's anchor at `point` facing `direction`, then its offsets.
    void Place(const Vector3 &point, const Vector3 &direction);
    /// Shows the current pose, plays its swing and its trail, and hands the turn to the next pose.
    void Swing();
    static MuscleHitRelay *RelayOf(const RaycastHit &hit);

    std::vector<RaycastHit> m_hits;    // kept between swings so a swing does not allocate
    std::vector<RaycastHit> m_sphere;
    HitRigidbodyPool m_pool;
};

}  // namespace arena
