#include "platform/ui/UiElement.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"

namespace arena {

bool UiElement::holdingPresses() const {
    return pressDelay > 0.0f && m_known && m_shown && Time::timeAsDouble - m_shownAt < pressDelay;
}

void UiElement::Describe(TypeInfo<UiElement> &t) {
    t.Field("elementName", &UiElement::elementName)
        .Field("category", &UiElement::category)
        .Field("pressDelay", &UiElement::pressDelay)
        .Check([](const UiElement &e, ValidateContext &ctx) {
            if (e.elementName.empty()) ctx.Fault("elementName", "give the element a name UiPanels can show it by");
            if (!(e.pressDelay >= 0.0f && e.pressDelay <= 10.0f)) ctx.Fault("pressDelay", "must lie between 0 and 10 seconds");
        });
}

ARENA_DESCRIBED(UiElement)

}  // namespace arena
