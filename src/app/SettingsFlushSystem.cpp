#include "app/SettingsFlushSystem.h"

#include "platform/prefs/StoredSettings.h"

namespace arena {

void SettingsFlushSystem::OnEndOfFrame(Scene &) {
    m_settings.Pump();
}

}  // namespace arena
