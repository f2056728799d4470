#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

class Toggle;

/// Puts the game into one interaction mode while the Toggle on its object is on, and back to the
/// normal mode when it is switched off (unless another mode took over meanwhile).
class ModeToggle : public Component {
public:
    int mode = 0;       // a `modes` value
    std::string hint;   // the popup shown when the mode is turned on ("" = none)

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ModeToggle> &t);

private:
    void Changed(bool on);

    Ref<Toggle> m_toggle;
    Event<bool>::ListenerId m_listener = 0;
};

}  // namespace arena
