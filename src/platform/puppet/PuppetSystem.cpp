/*
 * Forwards three stages of the scene's frame to every registered puppet, in the order they were
 * added.
 */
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
    // A second Add of the same puppet is ignored; a duplicate entry would run its stage work
    // twice.
    if (std::find(m_puppets.begin(), m_puppets.end(), &puppet) == m_puppets.end()) m_puppets.push_back(&puppet);
}

void PuppetSystem::Remove(Puppet &puppet) { std::erase(m_puppets, &puppet); }

void PuppetSystem::OnFixedStep(Scene &, float) {
    // The size is read again on each turn, so a puppet added meanwhile still gets this stage.
    for (size_t i = 0; i < m_puppets.size(); ++i) m_puppets[i]->AfterPhysicsStep();
}

void PuppetSystem::OnTweens(Scene &, float) {
    for (size_t i = 0; i < m_puppets.size(); ++i) m_puppets[i]->RestoreAnimatedPose();
}

void PuppetSystem::OnAnimation(Scene &, float dt) {
    for (size_t i = 0; i < m_puppets.size(); ++i) m_puppets[i]->AfterAnimation(dt);
}

}  // namespace arena
