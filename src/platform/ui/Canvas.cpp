#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace arena {

float Canvas::ScaleFor(const Vector2 &screen, const Vector2 &reference) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // A 2400 x 1080 screen against 1920 x 1080 gives sqrt(1.25 * 1), about 1.118, so size() is
    // about 2147 x 966 units. The fallback of 1 above keeps that division valid.
    return std::sqrt((screen.x / reference.x) * (screen.y / reference.y));
}

float Canvas::scaleFactor() const {
    return ScaleFor(Vector2(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())),
                    referenceResolution);
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
}

UiRect Canvas::screenRect() const {
    return {0.0f, 0.0f, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

bool Canvas::IsRoot() const {
    const Transform *up = transform().parent();
    if (!up) return true;
    const SceneObject &p = up->gameObject();
    // Just the direct parent counts; a plain object in between makes this canvas a root.
    return !p.GetComponent<RectTransform>() && !p.GetComponent<Canvas>();
}

RectTransform::Placement Canvas::Place() const {
    RectTransform::Placement p;
    const float s = scaleFactor();
    const Vector2 units = size();
    p.layout = {0.0f, 0.0f, units.x, units.y};
    p.space.scale = {s, s};
    p.canvas = this;
    return p;
}

void Canvas::OnEnable() {
    UiSystem &ui = UiSystem::Of(scene());
    // 0 means not numbered yet; enabling again keeps the old place among ties.
    if (m_sequence == 0) m_sequence = ui.NextSequence();
    ui.Register(*this);
}

void Canvas::OnDisable() {
    // Find may return null, in which case there is nothing to leave.
    if (UiSystem *ui = UiSystem::Find(scene())) ui->Unregister(*this);
}

void Canvas::OnDestroy() { OnDisable(); }

void Canvas::Describe(TypeInfo<Canvas> &t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("worldCamera", &Canvas::worldCamera)
        .Check([](const Canvas &c, ValidateContext &ctx) {
            if (c.referenceResolution.x <= 0.0f || c.referenceResolution.y <= 0.0f)
                ctx.Fault("referenceResolution", "must be positive, e.g. [1920, 1080]");
        });
}

ARENA_DESCRIBED(Canvas)

}  // namespace arena
