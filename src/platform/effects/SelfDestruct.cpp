#include "platform/effects/SelfDestruct.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/EffectPool.h"

namespace arena {

void SelfDestruct::Start() { m_remaining = delay; }

void SelfDestruct::Restart() {
    m_remaining = delay;
    m_done = false;
}

void SelfDestruct::Update() {
    if (m_done) return;
    // The frame it first runs counts: a 0.5 s delay ends 30 frames of 1/60 s after the first.
    m_remaining -= Time::deltaTime;
    if (m_remaining <= 1e-6f) {
        m_done = true;
        if (!EffectPool::PutBack(gameObject())) scene().Destroy(gameObject());
    }
}

void SelfDestruct::Describe(TypeInfo<SelfDestruct> &t) {
    t.Field("delay", &SelfDestruct::delay).Check([](const SelfDestruct &s, ValidateContext &ctx) {
        if (s.delay < 0.0f) ctx.Fault("delay", "must not be negative");
    });
}

ARENA_DESCRIBED(SelfDestruct)

}  // namespace arena
