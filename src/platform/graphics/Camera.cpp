#include "platform/graphics/Camera.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace arena {

void Camera::Describe(TypeInfo<Camera> &t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Check([](const Camera &c, ValidateContext &ctx) {
            // Both ends are excluded: half the angle goes through tan, which is 0 at 0 degrees and
            // grows without bound towards 180.
            if (c.fieldOfView <= 0.0f || c.fieldOfView >= 180.0f) ctx.Fault("fieldOfView", "must be between 0 and 180 degrees");
            if (c.nearClipPlane <= 0.0f) ctx.Fault("nearClipPlane", "must be above 0 (try 0.1)");
            if (c.farClipPlane <= c.nearClipPlane) ctx.Fault("farClipPlane", "must be beyond nearClipPlane");
        });
}

// With several tagged cameras, the first in the order of world->cameras() wins; `depth` plays no
// part.
Camera *Camera::main(Scene &scene) {
    RenderWorld *world = RenderWorld::Find(scene);
    if (!world) return nullptr;
    for (Camera *c : world->cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// At least 1, since both sizes are divisors in ScreenToWorldPoint and the height is one in
// aspect().
int Camera::pixelWidth() const { return std::max(1, Input::screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, Input::screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale of the camera object does not stretch the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix(float aspectRatio) const {
    return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

// Maps pixels to -1..1, then scales by half the view's extent at depth z. With a 60 degree field
// of view, the top edge at z = 10 lies 10 * tan(30 degrees) = 5.77 units above the view axis.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float ndcX = 2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ndcY = 2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f;
    const Vector3 view(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

// Needs a near plane above 0: at 0 the two points coincide and the direction has no length.
Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 onNear = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    return Ray(onNear, onNear - transform().position());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // w is the view depth; a point on the camera plane has no screen position, so it goes far out.
    const float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    return {0.5f * (clip.x / w + 1.0f), 0.5f * (clip.y / w + 1.0f), view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

void Camera::OnEnable() { RenderWorld::Of(scene()).Add(*this); }

void Camera::OnDisable() {
    if (RenderWorld *w = RenderWorld::Find(scene())) w->Remove(*this);
}

ARENA_DESCRIBED(Camera)

}  // namespace arena
