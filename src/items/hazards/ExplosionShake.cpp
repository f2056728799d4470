#include "items/hazards/ExplosionShake.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"

namespace arena {

float ExplosionShake::Falloff(float distance) const {
    if (distance <= fullDistance) return 1.0f;
    if (distance >= noneDistance) return 0.0f;
    return 1.0f - (distance - fullDistance) / (noneDistance - fullDistance);
}

void ExplosionShake::OnEnable() {
    Camera *camera = Camera::main(scene());
    if (!camera) return;
    Transform &view = camera->transform();
    const float share = Falloff(Vector3::Distance(view.position(), transform().position()));
    if (share <= 0.0f) return;
    // A shake ends where it began: the running one is finished first so the camera comes back to rest.
    Tweens::Kill(view, true);
    Tweens::ShakePosition(view, duration, strength * share, vibrato);
}

void ExplosionShake::Describe(TypeInfo<ExplosionShake> &t) {
    t.Field("duration", &ExplosionShake::duration)
        .Field("strength", &ExplosionShake::strength)
        .Field("vibrato", &ExplosionShake::vibrato)
        .Field("fullDistance", &ExplosionShake::fullDistance)
        .Field("noneDistance", &ExplosionShake::noneDistance)
        .Check([](const ExplosionShake &self, ValidateContext &ctx) {
            if (self.duration <= 0.0f) ctx.Fault("duration", "must be above 0 s");
            if (self.vibrato < 1) ctx.Fault("vibrato", "must be at least 1");
            if (!(self.noneDistance > self.fullDistance)) ctx.Fault("noneDistance", "must be beyond fullDistance");
        });
}

ARENA_DESCRIBED(ExplosionShake)

}  // namespace arena
