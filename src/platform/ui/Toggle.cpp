#include "platform/ui/Toggle.h"

#include "platform/data/TypeInfo.h"
#include "platform/ui/ToggleGroup.h"

namespace arena {

void Toggle::SetIsOn(bool on) {
    ToggleGroup *g = group.Get();
    if (on) {
        // The others go off first, so their listeners find this toggle still off.
        if (g && !m_isOn) g->TurnOffOthers(*this, true);
    } else if (g && m_isOn && !g->allowSwitchOff) {
        return;  // the group keeps one on
    }
    Apply(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    if (ToggleGroup *g = group.Get(); g && on && !m_isOn) g->TurnOffOthers(*this, false);
    Apply(on, false);
}

void Toggle::SetGroup(ToggleGroup *newGroup) {
    if (ToggleGroup *old = m_registeredWith.Get()) old->Unregister(*this);
    m_registeredWith = nullptr;
    group = newGroup;
    if (newGroup && isActiveAndEnabled()) {
        newGroup->Register(*this);
        m_registeredWith = newGroup;
    }
}

void Toggle::Apply(bool on, bool notify) {
    // The state is stored before the event runs, so a listener setting the same value again stops
    // here.
    if (m_isOn == on) return;
    m_isOn = on;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic *g = graphic.Get(); g && g->enabled() != m_isOn) g->SetEnabled(m_isOn);
}

void Toggle::OnClick() { SetIsOn(!m_isOn); }

void Toggle::OnEnable() {
    Pressable::OnEnable();
    if (ToggleGroup *g = group.Get()) {
        g->Register(*this);
        m_registeredWith = g;
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Pressable::OnDisable();
    if (ToggleGroup *g = m_registeredWith.Get()) g->Unregister(*this);
    m_registeredWith = nullptr;
}

void Toggle::LateUpdate() {
    Pressable::LateUpdate();
    // Catches a graphic swapped or enabled from elsewhere since the last frame.
    ShowGraphic();
}

void Toggle::Describe(TypeInfo<Toggle> &t) {
    DescribePressable(t);
    t.Field("isOn", &Toggle::m_isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

ARENA_DESCRIBED(Toggle)

}  // namespace arena
