#pragma once

#include "platform/core/SceneSystem.h"

namespace arena {

class StoredSettings;

/// Writes the stored settings at the end of every frame that changed them, so a crash or a killed
/// process loses at most the frame in progress.
class SettingsFlushSystem : public SceneSystem {
public:
    explicit SettingsFlushSystem(StoredSettings &settings) : m_settings(settings) {}
    void OnEndOfFrame(Scene &) override;

private:
    StoredSettings &m_settings;  // not owned; outlives the scene
};

}  // namespace arena
