#include "game/GameComponents.h"

#include "game/ArenaBounds.h"
#include "game/CameraFit.h"
#include "game/CameraFollow.h"
#include "game/DamageNumbers.h"
#include "game/GameManager.h"
#include "game/ModeToggle.h"
#include "game/MusicPlayer.h"
#include "game/PlayControls.h"
#include "game/POPUPMessage.h"
#include "game/POPUPMessagesManager.h"
#include "game/ProgressBar.h"
#include "game/ReturnHome.h"
#include "game/SettingsMenu.h"
#include "game/UICollectCurrency.h"
#include "game/UICurrencyIconEffect.h"
#include "game/UIMoveCurrency.h"
#include "game/UISplatEffect.h"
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
    ComponentRegistry::Register<UISplatEffect>();
    ComponentRegistry::Register<CameraFollow>();
    ComponentRegistry::Register<CameraFit>();
    ComponentRegistry::Register<ArenaBounds>();
    ComponentRegistry::Register<ProgressBar>();
    ComponentRegistry::Register<ReturnHome>();
    ComponentRegistry::Register<SettingsMenu>();
    ComponentRegistry::Register<PlayControls>();
    ComponentRegistry::Register<MusicPlayer>();
    ComponentRegistry::Register<DamageNumbers>();
}

}  // namespace arena
