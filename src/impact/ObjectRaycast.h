#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class AudioSource;
class Character;
class StuffObject;
struct RaycastHit;

/// A projectile that flies straight along its forward axis and sticks into the first thing its short
/// look-ahead ray meets: a dummy muscle costs the dummy the item's damage, pays the item's coins and
/// gets a delayed muscle hit; another body gets a delayed push; a static surface just the first sound
/// and effect.
class ObjectRaycast : public Component {
public:
    static constexpr float kHitDelay = 0.01f;  // s: the delayed hit fires on the next frame

    LayerMask layerMask;          // what the ray sees
    float rayLength = 1.0f;       // m ahead of the object
    float speed = 1.0f;           // m/s; 0 once stuck
    std::vector<AudioClipHandle> hitSounds;
    std::vector<Template> hitParticles;
    float force = 1.0f;           // the delayed hit's force
    float xSlideForce = 1.0f;     // the dummy slide's sideways multiplier
    float zForce = 1.0f;          // the dummy slide's push away from the camera
    float unpin = 5.0f;           // how much the delayed hit unpins a muscle
    bool isHit = false;           // stuck
    Ref<AudioSource> audioSource; // found at start: the shared one
    Ref<Character> mCharacter;    // found at start
    Ref<StuffObject> mStuffObject;  // found at start on the root; may be absent

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeInfo<ObjectRaycast> &t);

private:
    void Stick(const RaycastHit &hit);
};

}  // namespace arena
