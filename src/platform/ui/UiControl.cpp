#include "platform/ui/UiControl.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiElement.h"

namespace arena {

bool UiControl::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Runs every frame for every control's tint: walk the components without collecting them, and tell
    // the two kinds that matter by their descriptors (both are final), not by a cast that fails on all else.
    static const TypeDescriptor *const group = &TypeOf<CanvasGroup>();
    static const TypeDescriptor *const element = &TypeOf<UiElement>();
    for (const Transform *t = &transform(); t; t = t->parent())
        for (const auto &c : t->gameObject().components()) {
            const TypeDescriptor *type = &c->type();
            if (type == group) {
                const auto &g = static_cast<const CanvasGroup &>(*c);
                if (g.enabled() && !g.interactable) return false;
            } else if (type == element && static_cast<const UiElement &>(*c).holdingPresses()) {
                return false;
            }
        }
    return true;
}

}  // namespace arena
