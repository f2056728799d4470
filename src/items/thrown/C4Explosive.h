#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

namespace arena {

class AudioSource;
class SceneObject;
class StuffObject;

/// A remote charge: a touch-down throws the one charge from the camera through the finger, and the
/// detonator button in the item HUD blows it up where it lies. One charge is out at a time; while it is
/// out the item outlives a change of selection, so it can still be set off.
class C4Explosive : public Component {
public:
    float force = 1.0f;              // m/s along the ray
    Ref<SceneObject> C4Object;       // the charge; active exactly while out
    Template explosionPrefab;
    Ref<SceneObject> HUD;            // moved under "StuffHUD" at set-up
    Ref<SceneObject> btnDetonator;
    AudioClipHandle hitSound;        // the first landing of the item's life
    AudioClipHandle throwSound;
    Ref<StuffObject> mStuffObject;
    Ref<AudioSource> audioSource;
    Vector3 initRot;                 // the charge's world Euler angles at set-up, degrees
    bool isCollided = false;

    void OnTouchDownCall(const Finger &finger);
    void DestroyStuffPersistent();
    void OnCollisionMessage(const Collision &collision);
    void Detonate();

    /// Whether the charge is out (thrown and not yet set off or taken away).
    bool ChargeOut() const;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<C4Explosive> &t);
};

}  // namespace arena
