#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"

#include <vector>

namespace arena {

class AudioSource;
class SceneObject;

/// A projectile launcher on the live copy of a self-managed item: while a finger is held it fires its
/// pooled projectiles from the camera through the finger every `fireRate` seconds, each scattered by
/// `spread`, in pool order (`poolSets` rounds of the templates in list order), taking back whichever
/// comes up next wherever it is. The projectiles' own behaviours do the damage.
class ShooterRigidbody : public Component {
public:
    static constexpr float kMuzzleAhead = 0.5f;  // m along the shot from the camera where a projectile starts

    float force = 1.0f;                   // m/s of launch speed
    float fireRate = 1.0f;                // s between shots while held
    float spread = 0.1f;                  // half-width of the random deviation on each axis of the direction
    int poolSets = 3;                     // copies of each template; at least 1
    std::vector<Template> templates;      // at least one, each with a RigidBody on its root
    AudioClipHandle shootSound;
    std::vector<Ref<SceneObject>> prefabPool;
    float fireTimer = 0.0f;
    int poolIndex = 0;
    Ref<AudioSource> audioSource;         // the launcher's own

    void OnTouchCall(const Finger &finger);
    void OnTouchUpCall(const Finger &finger);
    void Shot(const Finger &finger);

    void OnCreate() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ShooterRigidbody> &t);
};

/// Builds a hidden pool of `poolLength` copies of `template` under its object; nothing fires them.
class ShotRigidbody : public Component {
public:
    float force = 1.0f;  // not read
    Template template_;
    int poolLength = 1;
    std::vector<Ref<SceneObject>> prefabPool;

    void OnCreate() override;

    static void Describe(TypeInfo<ShotRigidbody> &t);
};

}  // namespace arena
