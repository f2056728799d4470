#include "items/cannons/SonicCannon.h"

#include "impact/SceneLookups.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/particles/ParticleSystem.h"

namespace arena {

void SonicCannon::OnCreate() {
    audioSource = FindSharedAudioSource(scene());
    // Made at the origin by the router; until the first tap aims it, it waits at its muzzle place
    // looking where the camera looks, so its model is in view rather than in the dummy.
    if (Camera *cam = Camera::main(scene())) {
        const Transform &view = cam->transform();
        transform().SetPositionAndRotation(view.position() + camOffset, Quaternion::LookRotation(view.forward()));
    }
}

void SonicCannon::OnTapCall(const Finger &finger) {
    ParticleSystem *blast = particles.Get();
    if (!blast || blast->isPlaying()) return;
    Camera *cam = Camera::main(scene());
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(finger.lastScreenPosition);
    transform().SetPositionAndRotation(cam->transform().position() + camOffset, Quaternion::LookRotation(ray.direction));
    // The source may have come into the scene after the cannon did.
    AudioSource *source = audioSource.Get();
    if (!source) source = (audioSource = FindSharedAudioSource(scene())).Get();
    if (source && shotSound) source->PlayOneShot(shotSound);
    blast->Play();
}

void SonicCannon::Describe(TypeInfo<SonicCannon> &t) {
    t.Field("camOffset", &SonicCannon::camOffset)
        .Field("particles", &SonicCannon::particles)
        .Field("shotSound", &SonicCannon::shotSound)
        .Field("audioSource", &SonicCannon::audioSource)
        .Message("OnTapCall", &SonicCannon::OnTapCall)
        .Check([](const SonicCannon &self, ValidateContext &ctx) {
            if (!self.particles) ctx.Fault("particles", "names no particle system; the cannon would blast nothing");
            if (!self.shotSound) ctx.Fault("shotSound", "must be set");
        });
}

ARENA_DESCRIBED(SonicCannon)

}  // namespace arena
