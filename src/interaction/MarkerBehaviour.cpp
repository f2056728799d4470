#include "interaction/MarkerBehaviour.h"

#include "interaction/CursorManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace arena {

void MarkerBehaviour::OnCreate() {
    shrinkScale = currentScale = initialScale;
    canSpin = spinRate != 0.0f;
    canScale = scalePulseAmount != 0.0f && scalePulseSpeed != 0.0f;
}

void MarkerBehaviour::Update() {
    const float dt = Time::deltaTime;
    if (markerTimer < markerLifespan) {
        markerTimer += dt;
    } else {
        isShrinking = true;
        canScale = false;
    }
    if (canSpin) transform().Rotate({0.0f, spinRate * dt, 0.0f});
    if (canScale) {
        currentScale = std::sin(Time::time * scalePulseSpeed) * scalePulseAmount + initialScale;
        transform().SetLocalScale(Vector3::one * currentScale);
    }
    if (!isShrinking) return;
    shrinkScale = Mathf::Lerp(shrinkScale, 0.0f, dt * shrinkRate);
    if (shrinkScale > scaleThreshold) {
        transform().SetLocalScale(Vector3::one * shrinkScale);
        return;
    }
    isShrinking = false;
    Remove();
}

void MarkerBehaviour::Remove() {
    if (CursorManager *cursor = CursorManager::instance)
        cursor->RemoveMarker(gameObject());
    else
        scene().Destroy(gameObject());
}

void MarkerBehaviour::Describe(TypeInfo<MarkerBehaviour> &t) {
    t.Field("canSpin", &MarkerBehaviour::canSpin)
        .Field("spinRate", &MarkerBehaviour::spinRate)
        .Field("currentScale", &MarkerBehaviour::currentScale)
        .Field("initialScale", &MarkerBehaviour::initialScale)
        .Field("canScale", &MarkerBehaviour::canScale)
        .Field("scalePulseAmount", &MarkerBehaviour::scalePulseAmount)
        .Field("scalePulseSpeed", &MarkerBehaviour::scalePulseSpeed)
        .Field("isShrinking", &MarkerBehaviour::isShrinking)
        .Field("shrinkScale", &MarkerBehaviour::shrinkScale)
        .Field("scaleThreshold", &MarkerBehaviour::scaleThreshold)
        .Field("markerLifespan", &MarkerBehaviour::markerLifespan)
        .Field("shrinkRate", &MarkerBehaviour::shrinkRate)
        .Field("markerTimer", &MarkerBehaviour::markerTimer);
}

ARENA_DESCRIBED(MarkerBehaviour)

}  // namespace arena
