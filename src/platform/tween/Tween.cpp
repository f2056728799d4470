#include "platform/tween/Tween.h"

#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace arena {

TweenState *Tween::State() const {
    if (m_id == 0) return nullptr;
    TweenSystem *system = TweenSystem::FromSerial(m_system);
    return system ? system->Find(m_id) : nullptr;
}

Tween &Tween::SetEase(Ease ease) {
    if (TweenState *s = State()) s->ease = ease;
    return *this;
}

Tween &Tween::SetDelay(float seconds) {
    // A negative delay counts as 0; once the tween has begun the delay is already spent.
    if (TweenState *s = State(); s && !s->started) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween &Tween::SetLoops(int loops, LoopType type) {
    if (TweenState *s = State()) {
        // Any negative count becomes -1 and 0 becomes 1, so -5 is endless and 0 plays once.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween &Tween::OnComplete(std::function<void()> callback) {
    if (TweenState *s = State()) s->onComplete = std::move(callback);
    return *this;
}

Tween &Tween::SetRelative(bool relative) {
    if (TweenState *s = State(); s && !s->started) s->relative = relative;
    return *this;
}

Tween &Tween::SetUnscaled(bool unscaled) {
    if (TweenState *s = State()) s->unscaled = unscaled;
    return *this;
}

void Tween::Kill(bool complete) {
    if (m_id == 0) return;
    if (TweenSystem *system = TweenSystem::FromSerial(m_system)) system->Kill(m_id, complete);
}

bool Tween::IsActive() const { return State() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenState *s = State();
    return s && s->started;
}

float Tween::Elapsed() const {
    const TweenState *s = State();
    // SetLoops can shorten a running tween: 2.5 s into three 1 s plays, a cut to one play reads 1.
    return s ? static_cast<float>(std::min(s->elapsed, s->TotalDuration())) : 0.0f;
}

}  // namespace arena
