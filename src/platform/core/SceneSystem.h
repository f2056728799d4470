#pragma once

namespace arena {

class Scene;

/// An engine module that takes part in the frame (input, physics, tweens, animation, particles, ...).
/// The scene calls each stage on every system in the order they were added; a system overrides
/// only the stages it has work in.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;

    virtual void OnInput(Scene &) {}                   // step 1
    virtual void OnFixedStep(Scene &, float) {}        // step 2: simulate one fixed step
    virtual void OnAfterFixedStep(Scene &) {}          // step 2: collision reports, joint breaks
    virtual void OnTweens(Scene &, float) {}           // step 4, after routines
    virtual void OnAnimation(Scene &, float) {}        // step 5
    virtual void OnParticles(Scene &, float) {}        // step 7
    virtual void OnEndOfFrame(Scene &) {}              // after deferred destruction (the stored settings report their writer here)
    virtual void OnObjectDestroyed(Scene &, class SceneObject &) {}  // before its memory goes
};

}  // namespace arena
