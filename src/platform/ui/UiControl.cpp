#include "platform/ui/UiControl.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiElement.h"

namespace arena {

bool UiControl::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Runs every frame for every control's tint: walk the components without collecting them.
    for (const Transform *t = &transform(); t; t = t->parent())
        for (const auto &c : t->gameObject().components())
            if (const auto *g = dynamic_cast<const CanvasGroup *>(c.get()); g && g->enabled() && !g->interactable)
                return false;
            else if (const auto *e = dynamic_cast<const UiElement *>(c.get()); e && e->holdingPresses())
                return false;
    return true;
}

}  // namespace arena
