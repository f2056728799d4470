#include "platform/puppet/PuppetSystem.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/puppet/Puppet.h"

#include <algorithm>
#include <memory>

namespace arena {

PuppetSystem &PuppetSystem::Of(Scene &scene) {
    // Only the first call builds anything; later calls return the same system, so the order set
    // below is fixed then.
    if (PuppetSystem *s = scene.GetSystem<PuppetSystem>()) return *s;
    // Each stage runs the systems in the order they were added: the puppet comes after the step it follows.
    PhysicsWorld::Of(scene);
    AnimationSystem::Of(scene);
    return scene.AddSystem(std::make_unique<PuppetSystem>());
}

void PuppetSystem::Add(Puppet &puppet) {
    if (std::find(m_puppets.begin(), m_puppets.end(), &puppet) == m_puppets.end()) m_puppets.emplace_back(puppet);
}

void PuppetSystem::Remove(Puppet &puppet) {
    std::erase_if(m_puppets, [&puppet](const Ref<Puppet> &p) { return !p || p == &puppet; });
}

// A handle, not a pointer: a puppet that went without being removed is skipped, never called.
void PuppetSystem::OnFixedStep(Scene &, float) {
    for (size_t i = 0; i < m_puppets.size(); ++i)
        if (Puppet *p = m_puppets[i].Get()) p->AfterPhysicsStep();
}

void PuppetSystem::OnTweens(Scene &, float) {
    for (size_t i = 0; i < m_puppets.size(); ++i)
        if (Puppet *p = m_puppets[i].Get()) p->RestoreAnimatedPose();
}

void PuppetSystem::OnAnimation(Scene &, float dt) {
    for (size_t i = 0; i < m_puppets.size(); ++i)
        if (Puppet *p = m_puppets[i].Get()) p->AfterAnimation(dt);
}

}  // namespace arena
