#include "dummy/AnimationTask.h"

#include "dummy/ActionTask.h"
#include "dummy/Character.h"
#include "dummy/GameStateQuery.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace arena {

Animator *AnimationTask::TargetAnimator() const {
    if (Animator *a = animator.Get()) return a;
    return Character::instance ? Character::instance->animator.Get() : nullptr;
}

void AnimationTask::Perform() {
    ActionTask *actionTask = gameObject().GetComponent<ActionTask>();
    if (!actionTask) return;
    m_task = actionTask;
    m_running = true;
    ++m_serial;
    if (Animator *a = TargetAnimator(); a && !state.empty()) a->CrossFade(state, Animator::kDefaultFade, layer);
    StartRoutine(Run(duration));
}

void AnimationTask::Abort() {
    if (!m_running) return;
    m_running = false;
    ++m_serial;
    if (Animator *a = TargetAnimator(); a && !state.empty() && layer > 0) a->Play(Animator::kEmptyState, layer);
    if (ActionTask *task = m_task.Get()) task->OnTaskCompleted(false);
}

Routine AnimationTask::Run(float seconds) {
    const unsigned serial = m_serial;
    // Counts like the reaction timer: a paused game holds the dummy mid-taunt.
    float left = seconds;
    while (left > 0.0f) {
        co_await NextFrame();
        if (serial != m_serial) co_return;
        if (GameStateQuery::IsPlaying()) left -= Time::deltaTime;
    }
    if (serial != m_serial) co_return;
    m_running = false;
    if (ActionTask *task = m_task.Get()) task->OnTaskCompleted(true);
}

void AnimationTask::Describe(TypeInfo<AnimationTask> &t) {
    t.Field("animator", &AnimationTask::animator)
        .Field("state", &AnimationTask::state)
        .Field("layer", &AnimationTask::layer)
        .Field("duration", &AnimationTask::duration)
        .Method("Perform", &AnimationTask::Perform)
        .Method("Abort", &AnimationTask::Abort)
        .Check([](const AnimationTask &self, ValidateContext &ctx) {
            if (self.duration < 0.0f) ctx.Fault("duration", "a step cannot last less than nothing");
            if (self.layer < 0 || self.layer >= Animator::kMaxLayers) ctx.Fault("layer", "animator layers are 0 to 4");
            if (!self.gameObject().GetComponent<ActionTask>())
                ctx.Fault("", "an AnimationTask performs the ActionTask on its own object; there is none");
        });
}

}  // namespace arena
