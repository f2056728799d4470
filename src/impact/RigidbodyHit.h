#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class AudioSource;
class RigidBody;

/// A delayed hit, on an empty object "HitRigidbody" its creator puts at the hit point: after `hitDelay`
/// it knocks a puppet muscle (and slides the dummy) or pushes a plain body, plays its sound, shows its
/// effect and removes itself.
class RigidbodyHit : public Component {
public:
    static constexpr const char *kObjectName = "HitRigidbody";

    float xForce = 0.0f;           // the dummy slide's sideways multiplier
    float zForce = 0.0f;           // the dummy slide's push away from the camera
    float hitDelay = 0.2f;         // s until the hit
    Ref<RigidBody> hitRigidbody;
    float hitForce = 0.0f;         // × hitDirection: the impulse on a muscle, the force on a plain body
    float unpin = 0.0f;            // how much a muscle hit unpins
    Vector3 hitDirection;
    AudioClipHandle hitSound;      // played once on the shared source; none: silent
    Template hitParticles;         // shown at the hit point; empty: none
    Template collisionPrefab;      // shown at the hit point of a muscle hit; empty: none
    bool isHit = false;            // armed
    Ref<AudioSource> audioSource;  // found at start: the shared one

    /// Arms the hit. Creators pay coins when they arm it; the labels catch up when it fires.
    void Hit(float _hitDelay, float _force, float _unpin, Vector3 _direction, RigidBody *_hitRigidbody,
             AudioClipHandle _hitSound, Template _hitParticles, Template _collPrefab);

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<RigidbodyHit> &t);

protected:
    /// Shows one of the hit's effects at the hit point; a weapon that keeps its hits takes them from a pool.
    virtual void ShowEffect(const Template &effect, const Vector3 &at);
    /// After the hit: an ordinary delayed hit removes its object; a kept one stays for the next.
    virtual void Finish();

private:
    void Fire();
};

}  // namespace arena
