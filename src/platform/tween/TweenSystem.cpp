#include "platform/tween/TweenSystem.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace arena {

namespace {

// Frame times are sums of floats: a play that should end on this frame may fall a hair short.
constexpr double kTimeSlack = 1e-5;  // seconds

std::vector<TweenSystem *> &LiveSystems() {
    static std::vector<TweenSystem *> systems;
    return systems;
}

// Serials start at 1, so the 0 in a default handle matches no system.
std::uint32_t NextSerial() {
    static std::uint32_t next = 1;
    return next++;
}

}  // namespace

TweenSystem::TweenSystem() : m_serial(NextSerial()) { LiveSystems().push_back(this); }

TweenSystem::~TweenSystem() { std::erase(LiveSystems(), this); }

TweenSystem *TweenSystem::Of(Object &target, bool create) {
    Scene *scene = nullptr;
    if (auto *object = dynamic_cast<SceneObject *>(&target))
        scene = &object->scene();
    else if (auto *component = dynamic_cast<Component *>(&target))
        scene = &component->scene();
    // A target that is neither a scene object nor a component has no scene here, so it gets null
    // even with `create`.
    if (!scene) return nullptr;
    if (auto *system = scene->GetSystem<TweenSystem>()) return system;
    return create ? &scene->AddSystem(std::make_unique<TweenSystem>()) : nullptr;
}

TweenSystem *TweenSystem::FromSerial(std::uint32_t serial) {
    for (TweenSystem *system : LiveSystems())
        if (system->m_serial == serial) return system;
    return nullptr;
}

Tween TweenSystem::Add(TweenState state) {
    std::unique_ptr<TweenState> slot;
    if (!m_spare.empty()) {
        slot = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        slot = std::make_unique<TweenState>();
    }
    *slot = std::move(state);
    // Assigned after the move above, which overwrites the id too. Rising ids appended at the back
    // keep `m_tweens` sorted for Find.
    slot->id = m_nextId++;
    const std::uint32_t id = slot->id;
    m_tweens.push_back(std::move(slot));
    return Tween(m_serial, id);
}

TweenState *TweenSystem::Find(std::uint32_t id) {
    const auto it = std::lower_bound(m_tweens.begin(), m_tweens.end(), id,
                                     [](const std::unique_ptr<TweenState> &s, std::uint32_t v) { return s->id < v; });
    // The search stops at the first id not below the wanted one: among 2, 5 and 9, looking for 4
    // lands on 5 and must be rejected.
    if (it == m_tweens.end() || (*it)->id != id) return nullptr;
    TweenState &state = **it;
    if (!state.dead && !state.target) state.dead = true;  // its target went: silently over
    return state.dead ? nullptr : &state;
}

template <class Fn>
void TweenSystem::Guarded(TweenState &state, Fn &&fn) {
    try {
        fn();
    } catch (const std::exception &e) {
        // A dead tween is skipped by later steps, so the same failure can't repeat every frame.
        state.dead = true;
        Log::ErrorOnce(std::string("tween:") + e.what(), std::string("Tween stopped: ") + e.what());
    }
}

void TweenSystem::Kill(std::uint32_t id, bool complete) {
    TweenState *state = Find(id);
    if (!state) return;
    // While the depth is raised, a step started from a callback won't compact, so `state` stays
    // valid until Finish returns.
    ++m_depth;
    Guarded(*state, [&] { Finish(*state, complete); });
    --m_depth;
}

int TweenSystem::KillTweensOf(const Object &target, const Object *alsoTarget, bool complete) {
    int killed = 0;
    ++m_depth;
    // Tweens that callbacks start meanwhile are appended past `count` and survive this call.
    const std::size_t count = m_tweens.size();
    // Walks by index because a callback may append and reallocate the vector; the states
    // themselves sit behind pointers and don't move.
    for (std::size_t i = 0; i < count; ++i) {
        TweenState &state = *m_tweens[i];
        if (state.dead) continue;
        const Object *driven = state.target.Get();
        // Without the null test, a tween whose target is gone would match a null `alsoTarget` and
        // be counted.
        if (driven != &target && (!alsoTarget || driven != alsoTarget)) continue;
        ++killed;
        Guarded(state, [&] { Finish(state, complete); });
    }
    --m_depth;
    return killed;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (const auto &s : m_tweens)
        if (!s->dead && s->target) ++n;
    return n;
}

void TweenSystem::OnTweens(Scene &, float dt) {
    ++m_depth;
    // Tweens started by callbacks during this step begin on the next one.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState &state = *m_tweens[i];
        if (!state.dead) Guarded(state, [&] { Step(state, state.unscaled ? Time::unscaledDeltaTime : dt); });
    }
    --m_depth;
    if (m_depth == 0) Compact();
}

void TweenSystem::Step(TweenState &state, double dt) {
    if (!state.target) {
        state.dead = true;
        return;
    }
    double left = dt;
    if (!state.started) {
        state.waited += left;
        if (state.waited + kTimeSlack < state.delay) return;
        // Time beyond the delay goes into the first play: delay 0.5 with 0.53 waited leaves 0.03.
        // The slack may start a tween a hair early, hence the floor at 0.
        left = std::max(0.0, state.waited - state.delay);
        state.Begin();
        if (state.dead) return;  // the getter killed it
    }
    state.elapsed += left;
    if (state.elapsed + kTimeSlack >= state.TotalDuration()) {
        Finish(state, true);
        return;
    }
    // Finite loops of zero length have already finished above. Returning here also keeps the
    // divisions below from dividing by zero.
    if (state.duration <= 0.0f) {
        // Endless loops of nothing: rest on the end value rather than spin.
        state.Apply(1.0f);
        return;
    }
    const double duration = state.duration;
    // With 0.5 s plays, 1.2 s elapsed is play 2 at x = 0.4. A large step may skip whole plays.
    const long long play = static_cast<long long>(std::floor((state.elapsed + kTimeSlack) / duration));
    if (play != state.play) {
        state.play = play;
        state.OnNewPlay();
    }
    // The slack can enter a play slightly early, which would make its time negative; it is held at
    // 0.
    float x = static_cast<float>(std::max(0.0, state.elapsed - static_cast<double>(play) * duration) / duration);
    // Mirrored before easing, so the way back retraces the same values: 0.4 becomes 0.6.
    if (state.loopType == LoopType::Yoyo && play % 2 == 1 && state.MirrorsOnYoyo()) x = 1.0f - x;
    state.Apply(Evaluate(state.ease, x));
}

void TweenSystem::Finish(TweenState &state, bool complete) {
    if (state.dead) return;
    if (!complete || !state.target) {
        state.dead = true;
        return;
    }
    // Completing a tween still in its delay must read the start and settle the end first, or
    // ApplyFinal would write unset values.
    if (!state.started) {
        state.Begin();
        if (state.dead) return;
    }
    // Dead first: a setter or callback that kills this tween again must find it already over.
    state.dead = true;
    state.ApplyFinal();
    // Moved to a local so that the callback's captures are released when this call ends, not at
    // Compact.
    std::function<void()> done = std::move(state.onComplete);
    state.onComplete = nullptr;
    if (done) done();
}

void TweenSystem::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        if (m_tweens[i]->dead) {
            // Cleared now so captured game state is released with the tween, not when the slot is reused.
            *m_tweens[i] = TweenState{};
            m_spare.push_back(std::move(m_tweens[i]));
        } else {
            // Survivors slide down in order, which Find's binary search relies on: A, dead B, C
            // becomes A, C.
            if (kept != i) m_tweens[kept] = std::move(m_tweens[i]);
            ++kept;
        }
    }
    m_tweens.erase(m_tweens.begin() + static_cast<std::ptrdiff_t>(kept), m_tweens.end());
}

}  // namespace arena
