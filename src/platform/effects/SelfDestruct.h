#pragma once

#include "platform/core/Component.h"

namespace arena {

template <class T>
class TypeInfo;

/// Destroys its object `delay` seconds after it first runs. The countdown only runs while the
/// component is enabled, so a disabled one (a copy still being dragged) waits until it is enabled again.
/// On a copy an effect pool keeps, the end hands the copy back to the pool instead.
class SelfDestruct : public Component {
public:
    float delay = 5.0f;  // seconds; 0 = at the end of the first frame it runs

    float remaining() const { return m_remaining; }
    /// The whole delay again, as for a new copy (a pooled copy shown again).
    void Restart();

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<SelfDestruct> &t);

private:
    float m_remaining = 0.0f;
    bool m_done = false;
};

}  // namespace arena
