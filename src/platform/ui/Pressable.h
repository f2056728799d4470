#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiControl.h"

namespace arena {

/// A control worked by tapping it (Button, Toggle). A click is a press that went down on it and came up
/// over it, interactable at both ends. While pressed and over, or when not interactable, its target
/// graphic is tinted with pressedColor or disabledColor (multiplying the graphic's own colour).
class Pressable : public UiControl {
public:
    Ref<Graphic> targetGraphic;  // empty: the first Graphic on this object
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// A finger is down on it and over it now.
    bool pressed() const { return m_finger >= 0 && m_over; }
    Graphic *tintTarget() const;

    void OnPointerDown(const Finger &finger) override;
    void OnPointerDrag(const Finger &finger, bool over) override;
    void OnPointerUp(const Finger &finger, bool over) override;
    void OnPointerCancel(const Finger &finger) override;
    bool clickable() const override { return true; }
    bool Click() override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    virtual void OnClick() = 0;
    void ApplyTint();

    template <class T>
    static void DescribePressable(TypeInfo<T> &t) {
        DescribeControl(t);
        t.Field("targetGraphic", &T::targetGraphic)
            .Field("normalColor", &T::normalColor)
            .Field("pressedColor", &T::pressedColor)
            .Field("disabledColor", &T::disabledColor);
    }

private:
    int m_finger = -1;  // the finger pressing it, -1 for none
    bool m_over = false;
};

}  // namespace arena
