#include "interaction/MoveOnGround.h"

#include "interaction/StuffHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {

void MoveOnGround::OnTouchDownCall(const Finger &) {
    if (enabled()) SetCursorShown(true);
}

void MoveOnGround::OnTouchCall(const Finger &finger) {
    // Aiming goes on while switched off, so a drop switched back on heads for where the finger is.
    if (!mStuffHandler) mStuffHandler = FindRouter();
    StuffHandler *router = mStuffHandler.Get();
    if (!router) {
        Log::WarningOnce(DescribeForLog() + "|no router", DescribeForLog() + ": no StuffHandler to name the ground layers");
        return;
    }
    Camera *cam = Camera::main(scene());
    if (!cam) return;
    RaycastHit hit;
    if (!PhysicsWorld::Of(scene()).Raycast(cam->ScreenPointToRay(finger.lastScreenPosition), hit, Mathf::Infinity,
                                           router->groundLayerMask))
        return;
    // The mask may let props through; only the ground itself is somewhere to glide to.
    if (!hit.transform || hit.transform->gameObject().layer != StuffHandler::kGroundLayer) return;
    float x = hit.point.x, z = hit.point.z;
    if (clampTarget) {
        // With boundaryX (-3, 3), a hit at x = 4.2 aims at x = 3, so the object slides along the
        // edge while the finger is outside.
        x = Mathf::Clamp(x, boundaryX.x, boundaryX.y);
        z = Mathf::Clamp(z, boundaryZ.x, boundaryZ.y);
    }
    // The hit's height is dropped, so the object also settles to y = 0 as it glides.
    targetPos = {x, 0.0f, z};
}

void MoveOnGround::OnTouchUpCall(const Finger &) {
    if (enabled()) SetCursorShown(false);
}

void MoveOnGround::OnEnable() {
    mStuffHandler = FindRouter();
    // Until the next OnTouchCall that hits ground, the object heads for the world origin.
    targetPos = Vector3::zero;
    SetCursorShown(true);
}

void MoveOnGround::OnDisable() { SetCursorShown(false); }

void MoveOnGround::Update() {
    // At followSpeed 5 and a 0.02 s frame, step is 0.1, a tenth of the distance left. A long frame
    // that gives 2 is cut to 1 and lands on the target rather than beyond it.
    const float step = Mathf::Clamp01(Time::deltaTime * followSpeed);
    transform().SetPosition(Vector3::Lerp(transform().position(), targetPos, step));
}

StuffHandler *MoveOnGround::FindRouter() const {
    return StuffHandler::instance ? StuffHandler::instance : scene().FindObjectOfType<StuffHandler>();
}

void MoveOnGround::SetCursorShown(bool shown) {
    if (SceneObject *cursor = groundCursor.Get()) cursor->SetActive(shown);
}

void MoveOnGround::Describe(TypeInfo<MoveOnGround> &t) {
    t.Field("followSpeed", &MoveOnGround::followSpeed)
        .Field("groundCursor", &MoveOnGround::groundCursor)
        .Field("clampTarget", &MoveOnGround::clampTarget)
        .Field("boundaryX", &MoveOnGround::boundaryX)
        .Field("boundaryZ", &MoveOnGround::boundaryZ)
        .Field("mStuffHandler", &MoveOnGround::mStuffHandler)
        .Field("targetPos", &MoveOnGround::targetPos)
        .Message("OnTouchDownCall", &MoveOnGround::OnTouchDownCall)
        .Message("OnTouchCall", &MoveOnGround::OnTouchCall)
        .Message("OnTouchUpCall", &MoveOnGround::OnTouchUpCall)
        .Check([](const MoveOnGround &m, ValidateContext &ctx) {
            // The ranges are read only when clamping is on, so unused ones may hold anything.
            if (!m.clampTarget) return;
            if (m.boundaryX.x > m.boundaryX.y) ctx.Fault("boundaryX", "is (min, max): the first must not exceed the second");
            if (m.boundaryZ.x > m.boundaryZ.y) ctx.Fault("boundaryZ", "is (min, max): the first must not exceed the second");
        });
}

ARENA_DESCRIBED(MoveOnGround)

}  // namespace arena
