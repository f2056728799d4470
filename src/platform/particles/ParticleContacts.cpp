#include "platform/particles/ParticleContacts.h"

#include "platform/core/Scene.h"

namespace arena {
namespace {

bool CanHear(const SceneObject &o) { return o.activeInHierarchy() && !o.destroyPending(); }

/// Indexed walk: a handler may add components to the listener while we go.
void Tell(SceneObject &listener, SceneObject &other) {
    Scene &scene = listener.scene();
    for (size_t i = 1; i < listener.components().size(); ++i) {
        Component &c = *listener.components()[i];
        if (!CanHear(listener)) return;
        if (!c.isActiveAndEnabled()) continue;
        scene.Guard(c, "OnParticleCollision", [&] { c.OnParticleCollision(other); });
    }
}

}  // namespace

void ParticleContacts::Reserve(size_t events) { m_events.reserve(events); }

void ParticleContacts::Clear() {
    m_events.clear();
    m_objects.clear();
}

void ParticleContacts::Record(SceneObject &other, const ParticleCollisionEvent &event) {
    unsigned index = 0;
    // Few distinct objects are hit in a frame; a linear look beats hashing here.
    while (index < m_objects.size() && m_objects[index].Get() != &other) ++index;
    if (index == m_objects.size()) m_objects.emplace_back(other);
    m_events.push_back({event, index});
}

void ParticleContacts::Deliver(SceneObject &self) const {
    // Destruction waits for the end of the frame, so both objects stay in memory throughout; one a
    // handler marked for destruction hears nothing more, but may still be named as the other side.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        SceneObject *other = m_objects[i].Get();
        if (!other) continue;
        Tell(self, *other);
        if (other != &self) Tell(*other, self);
    }
}

int ParticleContacts::Get(const SceneObject &other, std::vector<ParticleCollisionEvent> &out) const {
    out.clear();
    unsigned index = 0;
    while (index < m_objects.size() && m_objects[index].Get() != &other) ++index;
    if (index == m_objects.size()) return 0;
    for (const Hit &h : m_events)
        if (h.object == index) out.push_back(h.event);
    return static_cast<int>(out.size());
}

}  // namespace arena

