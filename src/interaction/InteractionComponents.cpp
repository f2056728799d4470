#include "interaction/InteractionComponents.h"

#include "interaction/ItemBarButton.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "interaction/SwipeEndRelay.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterInteractionComponents() {
    ComponentRegistry::Register<StuffObject>();
    ComponentRegistry::Register<StuffHandler>();
    ComponentRegistry::Register<ItemBarButton>();
    ComponentRegistry::Register<SwipeEndRelay>();
}

}  // namespace arena
