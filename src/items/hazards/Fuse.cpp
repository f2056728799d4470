#include "items/hazards/Fuse.h"

#include "items/hazards/ExplodingObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collision.h"

namespace arena {

void Fuse::OnEnable() {
    fired = false;
    timeLeft = delay;
}

void Fuse::Update() {
    if (fired || delay <= 0.0f) return;
    timeLeft -= Time::deltaTime;
    if (timeLeft <= 0.0f) Ignite();
}

void Fuse::OnCollision(const Collision &collision) {
    if (fired || impactSpeed <= 0.0f || !collision.gameObject || !layerMask.Contains(collision.gameObject->layer)) return;
    if (collision.relativeVelocity.magnitude() > impactSpeed) Ignite();
}

void Fuse::Ignite() {
    if (fired || gameObject().destroyPending()) return;
    fired = true;
    if (blast) scene().Instantiate(blast, transform().position(), Quaternion::identity);
    if (ExplodingObject *shell = GetComponent<ExplodingObject>()) shell->Break();
    switch (after) {
    case FuseAfter::keep: break;
    case FuseAfter::deactivate: gameObject().SetActive(false); break;
    case FuseAfter::destroy: scene().Destroy(gameObject()); break;
    }
}

void Fuse::Describe(TypeInfo<Fuse> &t) {
    t.Field("delay", &Fuse::delay)
        .Field("impactSpeed", &Fuse::impactSpeed)
        .Field("layerMask", &Fuse::layerMask)
        .Field("blast", &Fuse::blast)
        .Field("after", &Fuse::after)
        .Field("timeLeft", &Fuse::timeLeft)
        .Field("fired", &Fuse::fired)
        .Method("Ignite", &Fuse::Ignite)
        .Check([](const Fuse &self, ValidateContext &ctx) {
            if (!self.blast) ctx.Fault("blast", "names no explosion; going off would do nothing");
            if (self.delay <= 0.0f && (self.impactSpeed <= 0.0f || self.layerMask.value == 0))
                ctx.Fault("delay", "neither a delay nor an impact (impactSpeed above 0 and a layerMask) sets it off");
        });
}

ARENA_DESCRIBED(Fuse)

}  // namespace arena
