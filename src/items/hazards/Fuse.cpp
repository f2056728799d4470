#include "items/hazards/Fuse.h"

#include "items/hazards/ExplodingObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/EffectPool.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace arena {

namespace {

constexpr float kStep = 0.02f;        // s of one physics step
constexpr float kMaxBackOff = 0.35f;  // m

}  // namespace

void Fuse::OnEnable() {
    fired = false;
    timeLeft = delay;
    m_body = GetComponent<RigidBody>();
    m_lastVelocity = Vector3::zero;
}

void Fuse::FixedUpdate() {
    if (const RigidBody *body = m_body.Get()) m_lastVelocity = body->velocity();
}

void Fuse::Update() {
    if (fired || delay <= 0.0f) return;
    timeLeft -= Time::deltaTime;
    if (timeLeft <= 0.0f) Ignite();
}

void Fuse::OnCollision(const Collision &collision) {
    if (fired || impactSpeed <= 0.0f || !collision.gameObject || !layerMask.Contains(collision.gameObject->layer)) return;
    if (collision.relativeVelocity.magnitude() <= impactSpeed) return;
    // Where it struck, not where the step left it: a fast round is already inside what it hit, and
    // even its contact may lie on the far side. Backed off by the step it came in on, the blast
    // begins in front of what it hit and throws it away from the shooter.
    const Vector3 struck = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    const float speed = m_lastVelocity.magnitude();
    const float back = std::min(speed * kStep, kMaxBackOff);
    m_at = speed > 1e-3f ? struck - m_lastVelocity * (back / speed) : struck;
    m_atContact = true;
    Ignite();
}

void Fuse::Ignite() {
    if (fired || gameObject().destroyPending()) return;
    fired = true;
    const Vector3 at = m_atContact ? m_at : transform().position();
    m_atContact = false;
    if (blast) EffectPool::Of(scene()).Spawn(scene(), blast, at, Quaternion::identity);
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
