#include "items/paint/SprayFacing.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"

namespace arena {

void SprayFacing::OnCreate() { Face(); }

void SprayFacing::OnTouchDownCall(const Finger &) { Face(); }

void SprayFacing::OnTouchCall(const Finger &) { Face(); }

void SprayFacing::Face() {
    Camera *cam = Camera::main(scene());
    if (!cam) return;
    const Vector3 along = transform().position() - cam->transform().position();
    // At the camera itself (a can made at the origin under a camera there) any way is as good.
    if (along.sqrMagnitude() < 1e-8f) return;
    transform().SetRotation(Quaternion::LookRotation(along.normalized()));
}

void SprayFacing::Describe(TypeInfo<SprayFacing> &t) {
    t.Message("OnTouchDownCall", &SprayFacing::OnTouchDownCall).Message("OnTouchCall", &SprayFacing::OnTouchCall);
}

ARENA_DESCRIBED(SprayFacing)

}  // namespace arena
