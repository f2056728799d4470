#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Canvas;
class LightningBolt;
class ParticleSystem;
class Transform;

/// A bolt from orbit: an aiming point above the arena, steered with the on-screen stick (per frame, a
/// full deflection moving it laserMoveSpeed), and a fire button on the strike's own canvas that brings
/// the bolt straight down from it for laserTime seconds. The bolt follows the aim while it lasts; at
/// its end the aim goes back over the middle of the arena.
class OrbitalStrike : public Component {
public:
    static constexpr float kMinX = -4.0f, kMaxX = 4.0f;  // the aim's reach over the arena
    static constexpr float kMinZ = -1.8f, kMaxZ = 2.0f;
    static constexpr float kReach = 30.0f;  // m the bolt is looked for below the aim

    Ref<LightningBolt> spell;
    Ref<ParticleSystem> particlesCollision;  // the impact; played by the bolt's own effect, stopped here
    Ref<Transform> laser;                    // the aiming point; the bolt starts there
    float laserMoveSpeed = 1.0f;             // units a frame at full deflection
    float laserTime = 1.0f;                  // s one strike lasts
    Ref<Canvas> canvasUI;
    bool laserActive = false;
    float laserTimer = 0.0f;                 // s left of the strike

    /// The fire button: starts a strike unless one runs or the dummy is being grabbed.
    void ActivateLaser();
    /// Ends the strike and puts the aim back at x = 0, z = 0.
    void DisableLaser();

    void OnCreate() override;
    void Update() override;

    static void Describe(TypeInfo<OrbitalStrike> &t);

private:
    /// Points the bolt from the aim straight down to what is under it.
    void AimBolt();
};

}  // namespace arena
