#include "dummy/AnimationTask.h"

#include "dummy/ActionTask.h"
#include "dummy/Character.h"
#include "game/GameQueries.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"

namespace arena {

Animator *AnimationTask::TargetAnimator() const {
    if (Animator *a = animator.Get()) return a;
    return Character::instance ? Character::instance->animator.Get() : nullptr;
}

void AnimationTask::Perform() {
    ActionTask *actionTask = gameObject().GetComponent<ActionTask>();
    // With no task to report to, nothing starts.
    if (!actionTask) return;
    m_task = actionTask;
    m_running = true;
    m_left = duration;
    if (Animator *a = TargetAnimator(); a && !state.empty()) a->CrossFade(state, Animator::kDefaultFade, layer);
}

void AnimationTask::Abort() {
    if (!m_running) return;
    m_running = false;
    // Only layers above 0 are emptied; a step on layer 0 leaves its state playing.
    if (Animator *a = TargetAnimator(); a && !state.empty() && layer > 0) a->Play(Animator::kEmptyState, layer);
    if (ActionTask *task = m_task.Get()) task->OnTaskCompleted(false);
}

// Counts like the reaction timer: a paused game holds the dummy mid-taunt.
void AnimationTask::Update() {
    if (!m_running || !GameQueries::IsPlaying()) return;
    m_left -= Time::deltaTime;
    if (m_left > 0.0f) return;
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

ARENA_DESCRIBED(AnimationTask)

}  // namespace arena
