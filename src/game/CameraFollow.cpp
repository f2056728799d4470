#include "game/CameraFollow.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"

namespace arena {

void CameraFollow::LateUpdate() {
    // After everything moved this frame, so the camera never trails its target by a frame more.
    const Transform *target = targetPoint.Get();
    // Without a target the camera stays where it is, even outside the box.
    if (!target) return;
    const Vector3 goal = target->position() + offset;
    // The step is a share of the remaining gap: speed 2 at 0.02 s covers 4% of it, so the approach
    // slows as it closes.
    Vector3 p = Vector3::Lerp(transform().position(), goal, Time::deltaTime * speed);
    p.x = Mathf::Clamp(p.x, minX, maxX);
    p.y = Mathf::Clamp(p.y, minY, maxY);
    p.z = Mathf::Clamp(p.z, minZ, maxZ);
    transform().SetPosition(p);
}

void CameraFollow::Describe(TypeInfo<CameraFollow> &t) {
    t.Field("targetPoint", &CameraFollow::targetPoint)
        .Field("offset", &CameraFollow::offset)
        .Field("speed", &CameraFollow::speed)
        .Field("minX", &CameraFollow::minX)
        .Field("maxX", &CameraFollow::maxX)
        .Field("minY", &CameraFollow::minY)
        .Field("maxY", &CameraFollow::maxY)
        .Field("minZ", &CameraFollow::minZ)
        .Field("maxZ", &CameraFollow::maxZ)
        .Check([](const CameraFollow &c, ValidateContext &ctx) {
            // Equal bounds pass and pin that axis to one value.
            if (c.minX > c.maxX) ctx.Fault("minX", "must not exceed maxX");
            if (c.minY > c.maxY) ctx.Fault("minY", "must not exceed maxY");
            if (c.minZ > c.maxZ) ctx.Fault("minZ", "must not exceed maxZ");
            if (c.speed < 0.0f) ctx.Fault("speed", "must be 0 or more");
        });
}

ARENA_DESCRIBED(CameraFollow)

}  // namespace arena
