#include "platform/ui/Joystick.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/InputState.h"
#include "platform/ui/RectTransform.h"

namespace arena {

float Joystick::effectiveRadius() const {
    if (radius > 0.0f) return radius;
    const RectTransform *rt = GetComponent<RectTransform>();
    return rt ? rt->rect().width * 0.5f : 0.0f;
}

void Joystick::OnPointerDown(const Finger &finger) {
    // A negative m_finger means the stick is free; a second finger is ignored until the first
    // lifts.
    if (m_finger >= 0) return;
    m_finger = finger.index;
    Follow(finger.screenPosition);
}

void Joystick::OnPointerDrag(const Finger &finger, bool) {
    if (finger.index == m_finger) Follow(finger.screenPosition);
}

void Joystick::OnPointerUp(const Finger &finger, bool) {
    if (finger.index == m_finger) Release();
}

void Joystick::OnDisable() {
    // Without this the knob and m_value would stay deflected after the stick is disabled mid-drag.
    if (m_finger >= 0) Release();
}

void Joystick::Follow(const Vector2 &screenPoint) {
    const RectTransform *rt = GetComponent<RectTransform>();
    const float r = effectiveRadius();
    // Returning here also avoids dividing by a zero radius below.
    if (!rt || r <= 0.0f) return;
    const Vector2 scale = rt->screenScale();
    const Vector2 fromCentre = screenPoint - rt->screenRect().center();
    // Pixels become canvas units before clamping, as the radius is in units. At scale 2 and radius
    // 100, a finger 300 px to the right gives 150, clamped to 100, and publishes (1, 0).
    const Vector2 offset = Vector2::ClampMagnitude(Vector2(fromCentre.x / scale.x, fromCentre.y / scale.y), r);
    if (RectTransform *k = knob.Get()) k->anchoredPosition = offset;
    Publish(offset / r);
}

void Joystick::Release() {
    m_finger = -1;
    if (RectTransform *k = knob.Get()) k->anchoredPosition = Vector2::zero;
    Publish(Vector2::zero);
}

void Joystick::Publish(const Vector2 &v) {
    m_value = v;
    // Straight to the state, not through the source: the stick is the game's own reading of a finger,
    // so a recording keeps the finger and a replay works the stick out again.
    InputState::Instance().QueueAxisOverride(horizontalAxis, v.x);
    InputState::Instance().QueueAxisOverride(verticalAxis, v.y);
}

void Joystick::Describe(TypeInfo<Joystick> &t) {
    DescribeControl(t);
    t.Field("knob", &Joystick::knob)
        .Field("radius", &Joystick::radius)
        .Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis)
        .Check([](const Joystick &j, ValidateContext &ctx) {
            if (j.radius < 0.0f) ctx.Fault("radius", "must not be negative (0: half the stick's width)");
            if (j.horizontalAxis.empty() || j.verticalAxis.empty())
                ctx.Fault(j.horizontalAxis.empty() ? "horizontalAxis" : "verticalAxis",
                          "name the axis the stick drives");
        });
}

ARENA_DESCRIBED(Joystick)

}  // namespace arena
