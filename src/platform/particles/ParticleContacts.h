#pragma once

#include "platform/core/Ref.h"
#include "platform/particles/ParticleCollisionEvent.h"

#include <cstddef>
#include <vector>

namespace arena {

class SceneObject;

/// One system's particle hits of the current frame, grouped by the object hit, and their delivery:
/// one OnParticleCollision per object hit to each side, however many particles hit it.
/// Buffers keep their capacity from frame to frame, so a steady stream of hits allocates nothing.
class ParticleContacts {
public:
    void Reserve(size_t events);
    void Clear();
    void Record(SceneObject &other, const ParticleCollisionEvent &event);
    bool empty() const { return m_events.empty(); }

    /// Calls OnParticleCollision on the active, enabled components of `self` (with each object hit)
    /// and of each object hit (with `self`). An object a handler destroyed hears nothing more.
    void Deliver(SceneObject &self) const;
    /// Appends this frame's hits on `other` to `out` (cleared first); returns how many.
    int Get(const SceneObject &other, std::vector<ParticleCollisionEvent> &out) const;
    /// Distinct objects hit this frame.
    size_t objectCount() const { return m_objects.size(); }

private:
    struct Hit {
        ParticleCollisionEvent event;
        unsigned object = 0;  // index into m_objects
    };

    std::vector<Ref<SceneObject>> m_objects;
    std::vector<Hit> m_events;
};

}  // namespace arena
