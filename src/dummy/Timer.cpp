#include "dummy/Timer.h"

#include "game/GameQueries.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void Timer::StartTimer() {
    OnTimeInit.Invoke();
    pause = false;
    timer = time;
}

void Timer::StartTimer(float t) {
    OnTimeInit.Invoke();
    time = t;
    timer = t;
    pause = false;
}

void Timer::PauseTimer() { pause = true; }

void Timer::ResumeTimer() { pause = false; }

void Timer::Update() {
    if (pause || !GameQueries::IsPlaying()) return;
    timer -= Time::deltaTime;
    if (timer > 0.0f) return;
    // Held and refilled before the event, so a listener that resumes or restarts gets a full countdown.
    pause = true;
    timer = time;
    OnTimeOut.Invoke();
}

void Timer::Describe(TypeInfo<Timer> &t) {
    t.Field("time", &Timer::time)
        .Field("pause", &Timer::pause)
        .Field("OnTimeInit", &Timer::OnTimeInit)
        .Field("OnTimeOut", &Timer::OnTimeOut)
        .Field("timer", &Timer::timer)
        // Bindings reach the full-time start; StartTimer(t) is for code that picks its own time.
        .Method("StartTimer", static_cast<void (Timer::*)()>(&Timer::StartTimer))
        .Method("PauseTimer", &Timer::PauseTimer)
        .Method("ResumeTimer", &Timer::ResumeTimer);
}

ARENA_DESCRIBED(Timer)

}  // namespace arena
