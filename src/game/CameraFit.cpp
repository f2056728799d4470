#include "game/CameraFit.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace arena {

UiRect CameraFit::FreeScreenRect() const {
    const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    const float gap = margin * Input::ReferenceScale();
    float left = 0.0f, right = w, bottom = 0.0f, top = h;
    for (const Ref<RectTransform> &ref : hudControls) {
        const RectTransform *control = ref.Get();
        if (!control) continue;
        const UiRect r = control->screenRect();
        if (r.width <= 0.0f || r.height <= 0.0f) continue;
        // A control takes a band off the screen along the edge where that band is thinnest: a bar in
        // the bottom-left corner narrows the view from below, not from the side.
        const float leftBand = r.xMax(), rightBand = w - r.xMin(), bottomBand = r.yMax(), topBand = h - r.yMin();
        const float thinnest = std::min({leftBand, rightBand, bottomBand, topBand});
        if (thinnest == topBand) top = std::min(top, r.yMin() - gap);
        else if (thinnest == bottomBand) bottom = std::max(bottom, r.yMax() + gap);
        else if (thinnest == leftBand) left = std::max(left, r.xMax() + gap);
        else right = std::min(right, r.xMin() - gap);
    }
    // A HUD that leaves nothing free still gets a view: the middle tenth of the screen.
    if (right - left < w * 0.1f) left = w * 0.45f, right = w * 0.55f;
    if (top - bottom < h * 0.1f) bottom = h * 0.45f, top = h * 0.55f;
    return UiRect::MinMax(left, bottom, right, top);
}

float CameraFit::FittingFieldOfView(const Camera &camera, const UiRect &free) const {
    const float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
    if (w <= 0.0f || h <= 0.0f) return camera.fieldOfView;
    const float aspect = w / h;
    // The free rect in normalised device coordinates; it holds the screen's centre.
    const float l = std::min(2.0f * free.xMin() / w - 1.0f, -0.05f), r = std::max(2.0f * free.xMax() / w - 1.0f, 0.05f);
    const float b = std::min(2.0f * free.yMin() / h - 1.0f, -0.05f), t = std::max(2.0f * free.yMax() / h - 1.0f, 0.05f);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    float needed = 0.0f;  // tan of half the vertical field of view
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p = playCenter + Vector3((corner & 1 ? 0.5f : -0.5f) * playSize.x, (corner & 2 ? 0.5f : -0.5f) * playSize.y,
                                               (corner & 4 ? 0.5f : -0.5f) * playSize.z);
        const Vector3 v = view.MultiplyPoint3x4(p);
        if (v.z <= camera.nearClipPlane) continue;  // behind the camera: no field of view shows it
        const float x = v.x / v.z, y = v.y / v.z;
        needed = std::max(needed, x / (aspect * (x > 0.0f ? r : l)));
        needed = std::max(needed, y / (y > 0.0f ? t : b));
    }
    const float fov = 2.0f * std::atan(needed) * Mathf::Rad2Deg;
    return Mathf::Clamp(std::max(fov, minFieldOfView), 1.0f, std::max(minFieldOfView, maxFieldOfView));
}

void CameraFit::Start() {
    if (minFieldOfView <= 0.0f)
        if (const Camera *camera = gameObject().GetComponent<Camera>()) minFieldOfView = camera->fieldOfView;
}

void CameraFit::LateUpdate() {
    // After the camera has moved this frame (a follow, a shake), so the fit is for the pose drawn.
    Camera *camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    camera->fieldOfView = FittingFieldOfView(*camera, FreeScreenRect());
}

void CameraFit::Describe(TypeInfo<CameraFit> &t) {
    t.Field("playCenter", &CameraFit::playCenter)
        .Field("playSize", &CameraFit::playSize)
        .Field("hudControls", &CameraFit::hudControls)
        .Field("margin", &CameraFit::margin)
        .Field("minFieldOfView", &CameraFit::minFieldOfView)
        .Field("maxFieldOfView", &CameraFit::maxFieldOfView)
        .Check([](const CameraFit &c, ValidateContext &ctx) {
            if (c.playSize.x <= 0.0f || c.playSize.y <= 0.0f || c.playSize.z <= 0.0f)
                ctx.Fault("playSize", "the play space needs a size above 0 on every axis");
            if (c.maxFieldOfView <= 1.0f || c.maxFieldOfView >= 170.0f) ctx.Fault("maxFieldOfView", "must lie between 1 and 170 degrees");
            if (c.minFieldOfView < 0.0f || c.minFieldOfView > c.maxFieldOfView)
                ctx.Fault("minFieldOfView", "must lie between 0 and maxFieldOfView");
            if (c.margin < 0.0f) ctx.Fault("margin", "must not be negative");
            if (!c.gameObject().GetComponent<Camera>()) ctx.Fault("", "needs a Camera on its object");
        });
}

ARENA_DESCRIBED(CameraFit)

}  // namespace arena
