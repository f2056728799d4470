#include "impact/DisableTimer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void DisableTimer::ReseTimer() { currTime = timer; }

// Refills the time used up by the last run; otherwise a reused object would go off again at its
// first update.
void DisableTimer::OnEnable() { currTime = timer; }

void DisableTimer::Update() {
    currTime -= Time::deltaTime;
    if (currTime <= 0.0f) gameObject().SetActive(false);
}

void DisableTimer::Describe(TypeInfo<DisableTimer> &t) {
    t.Field("timer", &DisableTimer::timer)
        .Field("currTime", &DisableTimer::currTime)
        .Method("ReseTimer", &DisableTimer::ReseTimer);
}

ARENA_DESCRIBED(DisableTimer)

}  // namespace arena
