#include "game/GameComponents.h"

#include "game/GameManager.h"
#include "game/ModeToggle.h"
#include "game/POPUPMessage.h"
#include "game/POPUPMessagesManager.h"
#include "game/UICollectCurrency.h"
#include "game/UICurrencyIconEffect.h"
#include "game/UIMoveCurrency.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterGameComponents() {
    ComponentRegistry::Register<GameManager>();
    ComponentRegistry::Register<ModeToggle>();
    ComponentRegistry::Register<POPUPMessage>();
    ComponentRegistry::Register<POPUPMessagesManager>();
    ComponentRegistry::Register<UICollectCurrency>();
    ComponentRegistry::Register<UIMoveCurrency>();
    ComponentRegistry::Register<UICurrencyIconEffect>();
}

}  // namespace arena
