#include "items/thrown/ThrowRaycast.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {

namespace {

/// Where the player points now: the first finger on the screen, else the mouse.
Vector2 PointerPosition() {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    const Vector3 mouse = Input::mousePosition();
    return {mouse.x, mouse.y};
}

}  // namespace

void ThrowRaycast::Throw(const Template &Obj, Vector3 camOffset) {
    Camera *cam = Camera::main(scene());
    if (!cam) {
        Log::WarningOnce("ThrowRaycast|camera", DescribeForLog() + ": no main camera to throw from");
        return;
    }
    const Ray ray = cam->ScreenPointToRay(PointerPosition());
    RaycastHit hit;
    if (!PhysicsWorld::Of(scene()).Raycast(ray, hit, Mathf::Infinity, LayerMask::DefaultRaycastLayers())) return;
    SceneObject &copy = scene().Instantiate(Obj, cam->transform().position() + camOffset, Quaternion::identity);
    // The copy's own behaviour carries it there.
    copy.transform().LookAt(hit.point, Vector3::up);
}

void ThrowRaycast::Describe(TypeInfo<ThrowRaycast> &) {}

}  // namespace arena
