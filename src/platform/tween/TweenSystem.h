#pragma once

#include "platform/core/SceneSystem.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace arena {

class Object;

/// Runs a scene's tweens in frame step 4, after routines. The tween functions add it to the target's
/// scene on first use. States live in reused slots and keep their address while game code runs, so
/// callbacks may start or kill tweens freely; finished ones are dropped at the end of each step.
class TweenSystem : public SceneSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem &) = delete;
    TweenSystem &operator=(const TweenSystem &) = delete;

    /// The system of the scene `target` (a scene object or component) lives in; with `create` it is
    /// added when missing, without it null is returned then.
    static TweenSystem *Of(Object &target, bool create);
    /// The live system a handle names, or null once it is gone with its scene.
    static TweenSystem *FromSerial(std::uint32_t serial);

    /// Takes over a prepared tween; it starts on the next step (its start value is read then).
    Tween Add(TweenState state);
    /// A live tween's state; null once finished, killed, or its target is destroyed.
    TweenState *Find(std::uint32_t id);
    void Kill(std::uint32_t id, bool complete);
    /// Kills every tween driving `target` or `alsoTarget` (may be null); returns how many.
    int KillTweensOf(const Object &target, const Object *alsoTarget, bool complete);

    int activeCount() const;
    /// Tween states allocated so far (live and spare); levels off under a steady stream of tweens.
    std::size_t slotCount() const { return m_tweens.size() + m_spare.size(); }

    void OnTweens(Scene &scene, float dt) override;

private:
    void Step(TweenState &state, double dt);
    /// Ends a tween: with `complete` it lands on its end value and runs OnComplete.
    void Finish(TweenState &state, bool complete);
    /// Runs `fn` on a tween; game code throwing inside kills that tween instead of the frame.
    template <class Fn>
    void Guarded(TweenState &state, Fn &&fn);
    void Compact();

    std::vector<std::unique_ptr<TweenState>> m_tweens;  // ascending ids; dead ones wait for Compact
    std::vector<std::unique_ptr<TweenState>> m_spare;   // cleared states for the next Add
    std::uint32_t m_serial;
    std::uint32_t m_nextId = 1;
    int m_depth = 0;  // > 0 while game code may run from inside the system; Compact waits for 0
};

}  // namespace arena
