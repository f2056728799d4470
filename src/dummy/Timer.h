#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// A one-shot countdown that counts only while the game is in play and then raises its time-out.
class Timer : public Component {
public:
    float time = 1.0f;   // seconds, the full countdown
    bool pause = false;  // the countdown is held
    Event<> OnTimeInit;  // raised when the timer is started
    Event<> OnTimeOut;   // raised when the countdown runs out
    float timer = 0.0f;  // seconds left

    /// Starts a full countdown of `time`.
    void StartTimer();
    /// Sets `time` to `t` seconds and starts a full countdown.
    void StartTimer(float t);
    void PauseTimer();
    void ResumeTimer();

    void Update() override;

    static void Describe(TypeInfo<Timer> &t);
};

}  // namespace arena
