#include "impact/Arrow.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"

namespace arena {

void Arrow::Update() {
    m_textureOffset = Vector2(Mathf::Lerp(m_textureOffset.x, kOffsetGoal, Time::deltaTime * textureSpeed), 0.0f);
    // Asked every frame it would still be the first request that counts; one is enough.
    if (m_removalAsked) return;
    m_removalAsked = true;
    scene().Destroy(gameObject(), lifeSpan);
}

void Arrow::Describe(TypeInfo<Arrow> &t) {
    t.Field("textureSpeed", &Arrow::textureSpeed).Field("lifeSpan", &Arrow::lifeSpan);
}

ARENA_DESCRIBED(Arrow)

}  // namespace arena
