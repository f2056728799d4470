#include "platform/ui/ToggleGroup.h"

#include "platform/data/TypeInfo.h"
#include "platform/ui/Toggle.h"


namespace arena {

Toggle *ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle> &r : m_toggles)
        if (Toggle *t = r.Get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const auto members = m_toggles;  // events may move toggles between groups
    for (const Ref<Toggle> &r : members)
        if (Toggle *t = r.Get()) t->Apply(false, notify);
}

int ToggleGroup::memberCount() const {
    int n = 0;
    // A ref that has gone null stays listed until the next Register or Unregister, so it is not
    // counted.
    for (const Ref<Toggle> &r : m_toggles) n += r.Get() != nullptr;
    return n;
}

void ToggleGroup::Register(Toggle &toggle) {
    // Taking the toggle out first means joining twice leaves one entry, and it cannot count as the
    // one already on.
    std::erase_if(m_toggles, [&](const Ref<Toggle> &r) { return !r.Get() || r.Get() == &toggle; });
    if (toggle.isOn() && ActiveToggle()) toggle.Apply(false, false);
    m_toggles.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::Unregister(Toggle &toggle) {
    std::erase_if(m_toggles, [&](const Ref<Toggle> &r) { return !r.Get() || r.Get() == &toggle; });
}

void ToggleGroup::TurnOffOthers(Toggle &keep, bool notify) {
    const auto members = m_toggles;
    for (const Ref<Toggle> &r : members)
        if (Toggle *t = r.Get(); t && t != &keep) t->Apply(false, notify);
}

void ToggleGroup::Describe(TypeInfo<ToggleGroup> &t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

ARENA_DESCRIBED(ToggleGroup)

}  // namespace arena
