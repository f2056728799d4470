#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Fades and locks a whole subtree: nested groups multiply their alpha and AND their flags.
/// Nothing under a group at alpha 0 draws or takes presses; a disabled group has no effect.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;           // 0..1
    bool interactable = true;     // false: controls below show disabled and ignore presses
    bool blocksRaycasts = true;   // false: presses go through to whatever is below

    static void Describe(TypeInfo<CanvasGroup> &t);
};

}  // namespace arena
