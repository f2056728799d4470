/*
 * Keeps one list of a scene's particle systems and goes through it twice a frame, first to move
 * them and then to send their collision reports. Code run during a step may add or remove systems,
 * so a removal then only blanks its entry, and the gaps are closed once the outermost step ends.
 */
#include "platform/particles/ParticleWorld.h"

#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <memory>

namespace arena {

ParticleWorld &ParticleWorld::Of(Scene &scene) {
    if (ParticleWorld *w = scene.GetSystem<ParticleWorld>()) return *w;
    return scene.AddSystem(std::make_unique<ParticleWorld>());
}

void ParticleWorld::Add(ParticleSystem &system) {
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end()) m_systems.push_back(&system);
}

void ParticleWorld::Remove(ParticleSystem &system) {
    auto it = std::find(m_systems.begin(), m_systems.end(), &system);
    if (it == m_systems.end()) return;
    // Erasing here would shift later entries under the running index, and the loop would skip one.
    if (m_depth > 0) *it = nullptr;
    else m_systems.erase(it);
}

int ParticleWorld::systemCount() const {
    return static_cast<int>(std::count_if(m_systems.begin(), m_systems.end(), [](auto *s) { return s != nullptr; }));
}

void ParticleWorld::OnParticles(Scene &, float dt) {
    ++m_depth;
    // Indexed: a handler or a Start may add systems while we go; they join next frame's walk too.
    for (size_t i = 0; i < m_systems.size(); ++i)
        if (ParticleSystem *s = m_systems[i]) s->Step(dt);
    for (size_t i = 0; i < m_systems.size(); ++i)
        if (ParticleSystem *s = m_systems[i]) s->DeliverCollisions();
    --m_depth;
    if (m_depth == 0) std::erase(m_systems, nullptr);
}

}  // namespace arena
