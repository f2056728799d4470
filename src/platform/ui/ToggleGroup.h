#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class Toggle;

/// Keeps at most one of its toggles on. Toggles join while enabled; one that joins already on while
/// another is on is switched off quietly (the first one on wins).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;  // false: clicking the toggle that is on leaves it on

    /// The toggle that is on, or null.
    Toggle *ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    /// Switches every member off, even when the group does not allow it for clicks.
    void SetAllTogglesOff(bool notify = true);
    int memberCount() const;

    static void Describe(TypeInfo<ToggleGroup> &t);

private:
    friend class Toggle;
    void Register(Toggle &toggle);
    void Unregister(Toggle &toggle);
    void TurnOffOthers(Toggle &keep, bool notify);

    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace arena
