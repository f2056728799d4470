#pragma once

#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/ui/UiControl.h"

#include <string>

namespace arena {

class RectTransform;

/// An on-screen stick: a knob inside a ring. While a finger holds it the knob follows the finger, held
/// within `radius` of the centre, and the virtual axes (Horizontal, Vertical) read the knob's offset
/// over the radius, -1..1 each (through InputSource's axis override, so Input::GetAxis sees it from the
/// next frame). On release the knob goes back to the centre and the axes to 0.
/// The knob is placed by its anchoredPosition, so anchor it at the middle of the stick.
class Joystick : public UiControl {
public:
    Ref<RectTransform> knob;
    float radius = 0.0f;  // canvas units; 0: half the stick's width
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    /// The knob's offset over the radius, inside the unit circle.
    Vector2 value() const { return m_value; }
    bool held() const { return m_finger >= 0; }
    float effectiveRadius() const;

    void OnPointerDown(const Finger &finger) override;
    void OnPointerDrag(const Finger &finger, bool over) override;
    void OnPointerUp(const Finger &finger, bool over) override;
    void OnPointerCancel(const Finger &finger) override { OnPointerUp(finger, false); }
    void OnDisable() override;

    static void Describe(TypeInfo<Joystick> &t);

private:
    void Follow(const Vector2 &screenPoint);
    void Release();
    void Publish(const Vector2 &v);

    int m_finger = -1;
    Vector2 m_value;
};

}  // namespace arena
