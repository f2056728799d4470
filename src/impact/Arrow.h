#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector2.h"

namespace arena {

/// A pointing arrow whose texture runs along it and that removes itself after `lifeSpan` seconds.
class Arrow : public Component {
public:
    static constexpr float kOffsetGoal = -2.0f;  // the texture's x offset it runs toward

    float textureSpeed = 0.0f;  // 1/s: share of the way to the goal covered per second
    float lifeSpan = 0.0f;      // s from its first frame to its removal

    /// The main texture's offset as the arrow runs it. Materials have no texture offset to hand it to yet,
    /// so it is kept here and the drawn texture stays put.
    Vector2 textureOffset() const { return m_textureOffset; }

    void Update() override;

    static void Describe(TypeInfo<Arrow> &t);

private:
    Vector2 m_textureOffset;
    bool m_removalAsked = false;
};

}  // namespace arena
