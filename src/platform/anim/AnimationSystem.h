#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

#include <cstddef>
#include <vector>

namespace arena {

class Animation;
class Animator;
class Scene;

/// The animation step of a scene (frame step 5): advances every enabled Animator and Animation on an
/// active object, in the order they were created. Added to a scene by the first animator or animation in it.
class AnimationSystem : public SceneSystem {
public:
    /// The scene's system, added on first use.
    static AnimationSystem &Of(Scene &scene);

    void Add(Animator &animator);
    void Add(Animation &animation);
    /// Players known (including disabled ones); destroyed ones are dropped in the next step.
    std::size_t playerCount() const { return m_animators.size() + m_animations.size(); }

    void OnAnimation(Scene &scene, float dt) override;

private:
    std::vector<Ref<Animator>> m_animators;
    std::vector<Ref<Animation>> m_animations;
};

}  // namespace arena
