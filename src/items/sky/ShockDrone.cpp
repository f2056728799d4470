#include "items/sky/ShockDrone.h"

#include "game/GameQueries.h"
#include "items/sky/SkyCanvas.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Canvas.h"

namespace arena {

void ShockDrone::OnCreate() {
    axis = Vector2::zero;
    if (Canvas *canvas = droneUI.Get()) AttachUiCamera(scene(), *canvas);
    // The drone's own source: on its body, else on the item's root.
    if (Transform *body = drone.Get()) m_audio = body->gameObject().GetComponent<AudioSource>();
    if (!m_audio) m_audio = GetComponent<AudioSource>();
}

void ShockDrone::Update() {
    axis = Vector2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    if (Transform *body = drone.Get()) {
        // Per frame on purpose, as the drone was tuned: a fixed step each frame at full deflection.
        const Vector3 at = body->position();
        const float x = Mathf::Clamp(at.x + axis.x * droneMoveSpeed, kMinX, kMaxX);
        const float z = Mathf::Clamp(at.z + axis.y * droneMoveSpeed, kMinZ, kMaxZ);
        body->SetPosition({x, at.y, z});
    }
    if (Transform *lean = tilt.Get())
        lean->SetRotation(Quaternion::Euler(axis.y * droneTiltAngle, 0.0f, -axis.x * droneTiltAngle));
}

void ShockDrone::Shock() {
    if (GameQueries::IsGrabEnabled()) return;
    ParticleSystem *burst = shockParticles.Get();
    if (burst && burst->isPlaying()) return;
    if (AudioSource *source = m_audio.Get(); source && shockSound) source->PlayOneShot(shockSound);
    if (burst) burst->Play();
}

void ShockDrone::Describe(TypeInfo<ShockDrone> &t) {
    t.Field("drone", &ShockDrone::drone)
        .Field("tilt", &ShockDrone::tilt)
        .Field("shockParticles", &ShockDrone::shockParticles)
        .Field("shockSound", &ShockDrone::shockSound)
        .Field("droneMoveSpeed", &ShockDrone::droneMoveSpeed)
        .Field("droneTiltAngle", &ShockDrone::droneTiltAngle)
        .Field("droneUI", &ShockDrone::droneUI)
        .Field("axis", &ShockDrone::axis)
        .Method("Shock", &ShockDrone::Shock)
        .Check([](const ShockDrone &d, ValidateContext &ctx) {
            if (!d.drone) ctx.Fault("drone", "name the drone's body, the part steered over the arena");
            if (!d.shockParticles) ctx.Fault("shockParticles", "name the ParticleSystem of the shock burst");
            else if (d.shockParticles->loop)
                ctx.Fault("shockParticles", "a looping burst never ends, so the drone could fire only once");
            if (d.droneMoveSpeed < 0.0f) ctx.Fault("droneMoveSpeed", "must not be negative");
        });
}

ARENA_DESCRIBED(ShockDrone)

}  // namespace arena
