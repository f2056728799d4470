#pragma once

#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace arena {

struct TweenState;

/// What happens when a play of a looping tween ends: start over, or run back the other way.
enum class LoopType { Restart, Yoyo };

/// A handle to a running tween. Cheap to copy and safe to keep: once the tween has finished, was killed
/// or lost its target, every setter and Kill quietly does nothing and the queries read "not running".
/// Setters chain: `Tweens::Move(t, to, 1).SetEase(Ease::Linear).SetDelay(0.5f)`.
class Tween {
public:
    /// Used until SetEase says otherwise (shakes and punches run linearly: they carry their own fade).
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    Tween() = default;

    Tween &SetEase(Ease ease);
    /// Seconds to wait before the first play; only before the tween has begun.
    Tween &SetDelay(float seconds);
    /// `loops` whole plays (-1 = endless); Yoyo plays every second one backwards.
    Tween &SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs once, when the last play ends (or on Kill(true)); never on a plain Kill or a lost target.
    Tween &OnComplete(std::function<void()> callback);
    /// The end value becomes start + the given value; only before the tween has begun.
    Tween &SetRelative(bool relative = true);
    /// Real time instead of game time. Tweens of UI objects (with a RectTransform) start unscaled, so
    /// menus and HUD effects keep their pace in slow motion; others (camera shakes, items) slow down.
    Tween &SetUnscaled(bool unscaled = true);

    /// Stops the tween where it is, or with `complete` jumps to where it would end and runs OnComplete.
    void Kill(bool complete = false);

    /// Not yet finished, killed or orphaned (its delay may still be running).
    bool IsActive() const;
    /// Active and past its delay, so its value is moving.
    bool IsPlaying() const;
    /// Seconds played since the delay ended, over all loops; 0 once the tween is gone.
    float Elapsed() const;

    std::uint32_t id() const { return m_id; }  // 0 = never pointed at a tween

private:
    friend class TweenSystem;
    Tween(std::uint32_t system, std::uint32_t id) : m_system(system), m_id(id) {}
    TweenState *State() const;

    std::uint32_t m_system = 0;  // serial of the owning TweenSystem
    std::uint32_t m_id = 0;
};

}  // namespace arena
