#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/ui/Pressable.h"

namespace arena {

class ToggleGroup;

/// An on/off switch: a click flips it, its checkmark graphic is shown only while on, and
/// onValueChanged(isOn) runs on every change. In a ToggleGroup at most one is on; turning one on turns
/// the others off (their events first), and unless the group allows switching off, the one that is on
/// stays on when clicked.
class Toggle : public Pressable {
public:
    Ref<Graphic> graphic;     // the checkmark
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    /// Changes the state as a click would, group rules included, with onValueChanged.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// Moves the toggle to another group (or none).
    void SetGroup(ToggleGroup *newGroup);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(TypeInfo<Toggle> &t);

protected:
    void OnClick() override;

private:
    friend class ToggleGroup;
    /// Sets the state without asking the group; the group uses it to turn members off.
    void Apply(bool on, bool notify);
    void ShowGraphic();

    bool m_isOn = false;
    Ref<ToggleGroup> m_registeredWith;
};

}  // namespace arena
