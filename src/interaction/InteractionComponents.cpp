#include "interaction/InteractionComponents.h"

#include "interaction/CursorManager.h"
#include "interaction/GrabDummyCollider.h"
#include "interaction/GrabHandler.h"
#include "interaction/ItemBarButton.h"
#include "interaction/MarkerBehaviour.h"
#include "interaction/MoveObject.h"
#include "interaction/MoveOnGround.h"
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
    ComponentRegistry::Register<GrabHandler>();
    ComponentRegistry::Register<GrabDummyCollider>();
    ComponentRegistry::Register<MoveOnGround>();
    ComponentRegistry::Register<MoveObject>();
    ComponentRegistry::Register<CursorManager>();
    ComponentRegistry::Register<MarkerBehaviour>();
}

}  // namespace arena
