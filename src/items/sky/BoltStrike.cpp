#include "items/sky/BoltStrike.h"

#include "interaction/StuffObject.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "items/sky/StrikeHit.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/LightningBolt.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/puppet/MuscleHitRelay.h"

namespace arena {

void BoltStrike::OnCreate() {
    m_bolt = GetComponent<LightningBolt>();
    m_audio = GetComponent<AudioSource>();
    m_near.reserve(16);
}

void BoltStrike::Update() {
    const LightningBolt *bolt = m_bolt.Get();
    const bool casting = bolt && bolt->isCasting();
    if (!casting) {
        m_wasCasting = false;
        return;
    }
    if (!m_wasCasting) {
        m_untilNext = 0.0f;  // a new bolt strikes as it lands
        if (AudioSource *source = m_audio.Get(); source && strikeSound) source->PlayOneShot(strikeSound);
    }
    m_wasCasting = true;

    const Vector3 at = bolt->endPoint;
    if (ParticleSystem *effect = impact.Get()) {
        effect->transform().SetPosition(at);
        effect->Play();
    }
    m_untilNext -= Time::deltaTime;
    if (m_untilNext > 0.0f) return;
    m_untilNext += interval;

    PhysicsWorld::Of(scene()).OverlapSphere(at, radius, layerMask, m_near);
    Collider *nearest = nullptr;
    float best = 0.0f;
    for (Collider *c : m_near) {
        if (!c->gameObject().GetComponent<MuscleHitRelay>()) continue;
        const float d = (c->transform().position() - at).sqrMagnitude();
        if (!nearest || d < best) nearest = c, best = d;
    }
    if (!nearest) return;
    Vector3 out = nearest->transform().position() - at;
    out.y = 0.0f;
    out = out.sqrMagnitude() > 1e-8f ? out.normalized() : Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 shove = (Vector3(0.0f, -1.0f, 0.0f) * (1.0f - lift) + (out + Vector3(0.0f, 1.0f, 0.0f)) * lift) * force;
    if (StrikeBodyPart(scene(), nearest->gameObject(), at, shove, unpin, StuffObject::OfRoot(gameObject()))) ++strikes;
}

void BoltStrike::Describe(TypeInfo<BoltStrike> &t) {
    t.Field("interval", &BoltStrike::interval)
        .Field("radius", &BoltStrike::radius)
        .Field("force", &BoltStrike::force)
        .Field("lift", &BoltStrike::lift)
        .Field("unpin", &BoltStrike::unpin)
        .Field("layerMask", &BoltStrike::layerMask)
        .Field("impact", &BoltStrike::impact)
        .Field("strikeSound", &BoltStrike::strikeSound)
        .Field("strikes", &BoltStrike::strikes)
        .Check([](const BoltStrike &b, ValidateContext &ctx) {
            if (!b.gameObject().GetComponent<LightningBolt>())
                ctx.Fault("", "strikes where a bolt lands: needs a LightningBolt on the same object");
            if (b.interval <= 0.0f) ctx.Fault("interval", "must be above 0, or the bolt would strike every frame");
            if (b.radius <= 0.0f) ctx.Fault("radius", "must be above 0");
        });
}

ARENA_DESCRIBED(BoltStrike)

}  // namespace arena
