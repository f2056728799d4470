#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

#include <vector>

namespace arena {

class Puppet;
class Scene;

/// The puppets' places in the frame that a component hook cannot reach. It is added after the physics
/// world and the animation system, so in each stage it runs after them:
/// after every physics step (joint projection, writing bodies onto bones, balance), just before the
/// animation step (bones get their animated pose back) and right after it (new targets, bones mapped again).
class PuppetSystem : public SceneSystem {
public:
    /// The scene's system, added on first use (with the physics world and animation system before it).
    static PuppetSystem &Of(Scene &scene);

    void Add(Puppet &puppet);
    void Remove(Puppet &puppet);

    void OnFixedStep(Scene &scene, float dt) override;
    void OnTweens(Scene &scene, float dt) override;
    void OnAnimation(Scene &scene, float dt) override;

private:
    std::vector<Ref<Puppet>> m_puppets;  // enabled puppets; each removes itself when disabled or destroyed
};

}  // namespace arena
