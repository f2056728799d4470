#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"

namespace arena {

/// Something a finger can work (Button, Toggle, SnapScrollList, Joystick). The UI system hands it every
/// press that started on it: down, then drags and the release, with whether the finger is over it still.
/// A press that lands on a control that is not interactable is no UI press: it goes to the game.
class UiControl : public Component {
public:
    bool interactable = true;

    /// Its own flag, enabled and active, and no CanvasGroup above it set to not interactable.
    bool IsInteractable() const;

    virtual void OnPointerDown(const Finger &) {}
    virtual void OnPointerDrag(const Finger &, bool /*over*/) {}
    virtual void OnPointerUp(const Finger &, bool /*over*/) {}
    /// The press was taken away (a scroll list took over the drag): it must not count as a click.
    virtual void OnPointerCancel(const Finger &) {}

    /// Whether Click means anything here (buttons and toggles; not lists or sticks).
    virtual bool clickable() const { return false; }
    /// Does what a tap does; false (and nothing happens) when not clickable or not interactable.
    virtual bool Click() { return false; }

protected:
    template <class T>
    static void DescribeControl(TypeInfo<T> &t) {
        t.Field("interactable", &T::interactable);
    }
};

}  // namespace arena
