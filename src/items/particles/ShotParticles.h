#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

namespace arena {

class AudioSource;
class Image;
class ParticleSystem;
class ProgressBarWidget;
class SceneObject;
class Transform;

/// A particle weapon on the live copy of a self-managed item: while a finger is held the stream leaves
/// from beside the camera along the finger's ray, drawing on a supply shown in the item HUD; an empty
/// supply refills on the item load bar. Without a HUD display the supply never runs down.
/// - The supply is counted in frames of 1/60 s of game time, not in displayed frames: a phone that draws
///   at 120 fps must not empty the tank twice as fast as one at 60, and at the fixed 1/60 s frames of a
///   headless run one held frame uses exactly `consumption`.
class ShotParticles : public Component {
public:
    static constexpr float kReferenceFrame = 1.0f / 60.0f;  // s: the frame `consumption` is given for

    Vector3 camOffset;              // world axes, from the main camera to the stream's origin
    Ref<Transform> barrelDir;       // the stream's origin; aims the system
    Ref<ParticleSystem> particles;  // the stream
    Template particlesHUDPrefab;    // the supply display; none: unlimited supply
    float consumption = 0.001f;     // fraction of a full supply a held 1/60 s frame uses
    float loadTime = 1.0f;          // s an empty supply takes to refill
    Vector3 updatePos;              // the origin's last computed position

    Ref<SceneObject> particlesHUD;         // this weapon's copy of particlesHUDPrefab under "StuffHUD"
    Ref<Image> loadBar;                    // the shared item load bar
    Ref<ProgressBarWidget> particlesBar;   // the first in particlesHUD
    float currLoadTime = 0.0f;             // s spent refilling so far
    float amount = 1.0f;                   // supply left, 0..1

    /// "OnTouchDownCall": starts the stream when there is supply.
    void OnTouchDownCall(const Finger &finger);
    /// "OnTouchCall": aims the stream through the finger and draws on the supply.
    void OnTouchCall(const Finger &finger);
    /// "OnTouchUpCall": stops the stream.
    void OnTouchUpCall(const Finger &finger);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ShotParticles> &t);

private:
    void StopStream();
};

}  // namespace arena
