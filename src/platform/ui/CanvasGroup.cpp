#include "platform/ui/CanvasGroup.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void CanvasGroup::Describe(TypeInfo<CanvasGroup> &t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Check([](const CanvasGroup &g, ValidateContext &ctx) {
            if (g.alpha < 0.0f || g.alpha > 1.0f) ctx.Fault("alpha", "must be within 0..1");
        });
}

ARENA_DESCRIBED(CanvasGroup)

}  // namespace arena
