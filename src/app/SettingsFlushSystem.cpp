#include "app/SettingsFlushSystem.h"

#include "platform/prefs/StoredSettings.h"

namespace arena {

void SettingsFlushSystem::OnEndOfFrame(Scene &) {
    if (m_settings.IsDirty()) m_settings.Flush();  // a failure is logged by the store and retried next frame
}

}  // namespace arena
