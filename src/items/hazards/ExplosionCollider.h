#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class AudioSource;
class Collider;
class MeshRenderer;
class RigidBody;
class SphereCollider;

/// A blast: once set off (by a collision, or by being enabled armed) its object stays put, its look
/// goes, the effect and the sound start, and its sphere collider grows at `radiusSpeed`(time) ×
/// `speedMlp` until it passes `targetRadius`. What the sphere overlaps on the way is sent outward at
/// least as fast as the sphere's front grows, so a falling curve throws near bodies harder than far
/// ones (the solver alone only eases a body out of a growing kinematic shape); then the object is destroyed or put away armed,
/// so enabling a pooled one again fires it again.
class ExplosionCollider : public Component {
public:
    bool explode = false;           // under way, or armed for the next enabling
    bool explodeOnImpact = true;
    bool destroyOnFinish = false;   // false: deactivated at the end instead
    float targetRadius = 1.0f;      // m
    AnimationCurve radiusSpeed;     // m/s of growth over the seconds since the blast began
    float speedMlp = 1.0f;
    Template explosionParticles;    // made where the blast begins
    AudioClipHandle explosionSound;
    Ref<RigidBody> rb;
    Ref<SphereCollider> sphereCollider;
    Ref<MeshRenderer> meshRenderer;
    Ref<AudioSource> audioSource;   // the shared one
    float time = 0.0f;              // s since the blast began

    void Explode();

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void OnCollision(const Collision &collision) override;

    /// Whether a sphere growing from `startRadius` along `curve` × `mlp` ever passes `target`: the
    /// curve is held at its last key's value beyond it, so a last value above 0 always gets there.
    static bool Reaches(const AnimationCurve &curve, float mlp, float startRadius, float target);

    static void Describe(TypeInfo<ExplosionCollider> &t);

private:
    void Finish();
    /// Sets what the sphere's front has reached moving outward at least as fast as the front grows.
    void PushOverlapping(float frontSpeed);

    float m_startRadius = 0.0f;          // the sphere's and the arming as made, for a pooled copy shown again
    bool m_startExplode = false;
    std::vector<Collider *> m_overlaps;  // reused each frame
    std::vector<RigidBody *> m_pushed;   // bodies already pushed this frame (one may have many colliders)
};

}  // namespace arena
