#pragma once

#include "platform/core/SceneSystem.h"

namespace arena {

class StoredSettings;

/// Passes what the stored settings' writer thread found (failed writes, damaged files) to the log at the
/// end of every frame. The writes themselves happen on that thread, so a frame never waits for the disk.
class SettingsFlushSystem : public SceneSystem {
public:
    explicit SettingsFlushSystem(StoredSettings &settings) : m_settings(settings) {}
    void OnEndOfFrame(Scene &) override;

private:
    StoredSettings &m_settings;  // not owned; outlives the scene
};

}  // namespace arena
