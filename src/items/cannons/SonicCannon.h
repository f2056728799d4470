#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

namespace arena {

class AudioSource;
class ParticleSystem;

/// A self-managed item that blasts a burst of particles from the camera along the ray through the tap;
/// what the blast does is up to the particle system's own collision behaviours. A tap while the last
/// blast still plays is ignored.
class SonicCannon : public Component {
public:
    Vector3 camOffset;                 // world offset of the muzzle from the camera
    Ref<ParticleSystem> particles;     // the blast
    AudioClipHandle shotSound;
    Ref<AudioSource> audioSource;      // the shared one

    void OnTapCall(const Finger &finger);

    void OnCreate() override;

    static void Describe(TypeInfo<SonicCannon> &t);
};

}  // namespace arena
