#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector2.h"

namespace arena {

class AudioSource;
class Canvas;
class ParticleSystem;
class Transform;

/// A hovering drone steered over the arena with the on-screen stick (per frame, a full deflection moving
/// it droneMoveSpeed, tilting it droneTiltAngle into the move) and fired by its own button: one burst
/// of shock particles with its sound, and no new burst until that one has finished playing.
class ShockDrone : public Component {
public:
    static constexpr float kMinX = -3.5f, kMaxX = 3.5f;  // the drone's reach over the arena
    static constexpr float kMinZ = -1.8f, kMaxZ = 1.6f;

    Ref<Transform> drone;
    Ref<Transform> tilt;
    Ref<ParticleSystem> shockParticles;
    AudioClipHandle shockSound;
    float droneMoveSpeed = 0.05f;  // units a frame at full deflection
    float droneTiltAngle = 1.0f;   // degrees at full deflection
    Ref<Canvas> droneUI;
    Vector2 axis;                  // the last stick reading (horizontal, vertical)

    /// The fire button: one burst, unless the last is still playing or the dummy is being grabbed.
    void Shock();

    void OnCreate() override;
    void Update() override;

    static void Describe(TypeInfo<ShockDrone> &t);

private:
    Ref<AudioSource> m_audio;  // the drone's own
};

}  // namespace arena
