#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>
#include <vector>

namespace arena {

class Button;

/// Buttons that show one interstitial placement when pressed.
struct Buttons {
    std::string brelNames;            // the placement's action name
    std::vector<Ref<Button>> button;

    static void Describe(TypeInfo<Buttons> &t);
};

/// Adds an interstitial to chosen buttons' presses, once, when it starts.
class ButtonOpenAD : public Component {
public:
    std::vector<Buttons> buttons;

    void Start() override;

    static void Describe(TypeInfo<ButtonOpenAD> &t);

private:
    bool m_hooked = false;
};

}  // namespace arena
