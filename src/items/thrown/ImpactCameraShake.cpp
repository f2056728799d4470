#include "items/thrown/ImpactCameraShake.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tweens.h"

namespace arena {

void ImpactCameraShake::OnCollision(const Collision &collision) {
    if (!collision.gameObject || !layerMask.Contains(collision.gameObject->layer)) return;
    if (collision.relativeVelocity.magnitude() <= minSpeed) return;
    Camera *camera = Camera::main(scene());
    if (!camera) return;
    Transform &t = camera->transform();
    // A shake ends where it began; one started on top of another would begin off the rest pose and
    // leave the camera there. Finishing the running ones first puts it back.
    Tweens::Kill(t, true);
    Tweens::ShakePosition(t, duration, strength, vibrato);
}

void ImpactCameraShake::Describe(TypeInfo<ImpactCameraShake> &t) {
    t.Field("layerMask", &ImpactCameraShake::layerMask)
        .Field("minSpeed", &ImpactCameraShake::minSpeed)
        .Field("duration", &ImpactCameraShake::duration)
        .Field("strength", &ImpactCameraShake::strength)
        .Field("vibrato", &ImpactCameraShake::vibrato)
        .Check([](const ImpactCameraShake &self, ValidateContext &ctx) {
            if (self.duration <= 0.0f) ctx.Fault("duration", "must be above 0 s");
            if (self.minSpeed < 0.0f) ctx.Fault("minSpeed", "must not be negative");
            if (self.vibrato < 1) ctx.Fault("vibrato", "must be at least 1");
        });
}

ARENA_DESCRIBED(ImpactCameraShake)

}  // namespace arena
