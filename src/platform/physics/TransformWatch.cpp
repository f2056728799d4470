#include "platform/physics/TransformWatch.h"

#include "platform/core/Transform.h"

namespace arena {

namespace {

// Exact comparison on purpose: a pose written back by the physics step reads back bit for bit.
bool Same(const Vector3 &a, const Vector3 &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion &a, const Quaternion &b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void TransformWatch::Capture(const Transform &from, const Transform *stop) {
    m_links.clear();
    for (const Transform *t = &from; t && t != stop; t = t->parent())
        m_links.push_back({t, t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
    m_captured = true;
}

unsigned TransformWatch::Compare(const Transform &from, const Transform *stop) const {
    if (!m_captured) return kPose | kScale | kHierarchy;
    unsigned change = kNone;
    size_t i = 0;
    const Transform *t = &from;
    for (; t && t != stop; t = t->parent(), ++i) {
        if (i >= m_links.size()) return change | kHierarchy;
        const Link &l = m_links[i];
        if (l.transform != t || l.parent != t->parent()) return change | kHierarchy;
        if (!Same(l.position, t->localPosition()) || !Same(l.rotation, t->localRotation())) change |= kPose;
        if (!Same(l.scale, t->localScale())) change |= kScale;
    }
    // Ran past the root without meeting `stop`: the chain no longer leads there.
    if (t != stop || i != m_links.size()) change |= kHierarchy;
    return change;
}

}  // namespace arena
