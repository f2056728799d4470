#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class Transform;

/// Remembers the local poses of a transform and its parents up to a stop transform, so the physics
/// step can tell cheaply (no matrices) whether game code moved, scaled or reparented something since.
/// Stored transform pointers are only compared, never followed, so a destroyed parent is harmless.
class TransformWatch {
public:
    enum Change : unsigned { kNone = 0u, kPose = 1u, kScale = 2u, kHierarchy = 4u };

    /// Takes the chain from `from` up to `stop` (exclusive; null = up to the root).
    void Capture(const Transform &from, const Transform *stop);
    /// What changed in that chain since the last Capture (a combination of Change bits).
    unsigned Compare(const Transform &from, const Transform *stop) const;
    void Clear() { m_links.clear(); m_captured = false; }
    bool captured() const { return m_captured; }

private:
    struct Link {
        const Transform *transform;
        const Transform *parent;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> m_links;  // from `from` upwards; capacity is kept between captures
    bool m_captured = false;
};

}  // namespace arena
