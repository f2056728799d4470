#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

class ActionTask;
class Animator;

/// Performs a reaction step by playing one animation state on the dummy and waiting: a taunt, a
/// breather between attacks. Sits on the task's own object, bound to its start and stop events, and
/// reports back to that task.
class AnimationTask : public Component {
public:
    Ref<Animator> animator;  // empty: the dummy controller's animator
    std::string state;       // "" plays nothing and only waits
    int layer = 1;
    float duration = 1.0f;   // seconds of play before the task completes

    void Perform();
    /// Stops a running step; the task reports a failure, which ends its sequence.
    void Abort();

    bool running() const { return m_running; }

    void Update() override;

    static void Describe(TypeInfo<AnimationTask> &t);

private:
    Animator *TargetAnimator() const;

    Ref<ActionTask> m_task;
    bool m_running = false;
    float m_left = 0.0f;  // seconds of play until the step completes
};

}  // namespace arena
