#include "items/thrown/BreakOnImpact.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace arena {

void BreakOnImpact::OnCollision(const Collision &collision) {
    if (broken || !collision.gameObject || !layerMask.Contains(collision.gameObject->layer)) return;
    // The comparison is strict: with minSpeed at 2.0, an impact at exactly 2.0 m/s breaks nothing.
    if (collision.relativeVelocity.magnitude() <= minSpeed) return;
    // Set before the teardown, because the object lives until the end of the frame and more
    // collisions may still be reported to it.
    broken = true;
    // The rest of this frame's physics steps must not bounce what is already in pieces.
    for (Collider *c : gameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
    scene().Destroy(gameObject());
}

void BreakOnImpact::Describe(TypeInfo<BreakOnImpact> &t) {
    t.Field("layerMask", &BreakOnImpact::layerMask)
        .Field("minSpeed", &BreakOnImpact::minSpeed)
        .Field("broken", &BreakOnImpact::broken)
        .Check([](const BreakOnImpact &self, ValidateContext &ctx) {
            if (self.layerMask.value == 0) ctx.Fault("layerMask", "names no layer, so it never breaks; list what it breaks on");
            if (self.minSpeed < 0.0f) ctx.Fault("minSpeed", "must not be negative");
        });
}

ARENA_DESCRIBED(BreakOnImpact)

}  // namespace arena
