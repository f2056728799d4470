/*
 * Exposes name and category to scene data and faults an empty name; an empty category passes,
 * being what a slashless name means.
 */
#include "platform/ui/UiElement.h"

#include "platform/core/SceneObject.h"

namespace arena {

void UiElement::Describe(TypeInfo<UiElement> &t) {
    t.Field("elementName", &UiElement::elementName)
        .Field("category", &UiElement::category)
        .Check([](const UiElement &e, ValidateContext &ctx) {
            if (e.elementName.empty()) ctx.Fault("elementName", "give the element a name UiPanels can show it by");
        });
}

}  // namespace arena
