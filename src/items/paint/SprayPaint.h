#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

namespace arena {

class AudioSource;
class Image;
class ParticleSystem;
class ProgressBarWidget;
class SceneObject;
class StuffHandler;

/// The spray can on the live copy of a self-managed item: while a finger is held the can settles on
/// the surface under it and its spraying part (a nozzle carrying the brush) is on, out of a supply shown
/// on the can's own bar in the item HUD. An empty can stops at once and refills over sprayLoadTime on
/// the shared item load bar; a can that is not empty never refills.
///
/// The supply is counted in frames of 1/60 s: a frame of dt uses paintComsuption × dt × 60, so a full
/// can sprays for the same 16.7 s (with the defaults) at 30, 60 or 120 frames a second, and at 60 it
/// lasts exactly 1 / paintComsuption held frames.
class SprayPaint : public Component {
public:
    static constexpr float kCastRadius = 0.1f;        // m, the sphere swept along the finger's ray
    static constexpr float kReferenceFrame = 1.0f / 60.0f;  // s, the frame paintComsuption is given for

    float paintComsuption = 0.001f;  // share of a full can one 1/60 s frame of spraying uses
    float sprayLoadTime = 1.0f;      // s an empty can takes to refill
    LayerMask hitLayerMask = LayerMask::Nothing();  // where the can settles under the finger
    Ref<SceneObject> sprayPaintObj;  // the spraying part, on only while spraying
    Ref<ParticleSystem> sprayParticles;
    Template sprayLevelPrefab;       // the can's paint display for the item HUD; holds a progress bar

    Ref<StuffHandler> mStuffHandler;
    Ref<SceneObject> sprayLevel;     // this can's copy of sprayLevelPrefab under "StuffHUD"
    Ref<ProgressBarWidget> sprayBar; // the first in sprayLevel
    float sprayAmount = 1.0f;        // paint left, 0 (empty) .. 1 (full)
    float currLoadTime = 0.0f;       // s spent refilling so far
    Ref<Image> loadBar;              // the shared item load bar
    Ref<AudioSource> audioSource;    // the can's own hiss

    /// "OnTouchDownCall": starts spraying when there is paint, from the surface under the finger.
    void OnTouchDownCall(const Finger &finger);
    /// "OnTouchCall": follows the finger and uses paint, while spraying.
    void OnTouchCall(const Finger &finger);
    /// "OnTouchUpCall": stops spraying; the paint left stays.
    void OnTouchUpCall(const Finger &finger);

    bool spraying() const;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<SprayPaint> &t);

private:
    /// Moves the can to the nearest surface on hitLayerMask under the finger; stays put over nothing.
    void Settle(const Finger &finger);
    void StopSpraying();

    std::vector<RaycastHit> m_hits;  // kept so a held finger does not allocate
};

}  // namespace arena
