#pragma once

#include "app/CommandLine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace arena {

class Scene;
class StoredSettings;

/// One run of the game, window or headless: the stored settings, the seeded generator and the loaded
/// scene with the engine systems every run needs. The settings stay current while the session lives.
class GameSession {
public:
    explicit GameSession(const Options &options);
    ~GameSession();

    /// Loads the scene; false after printing every fault (nothing started).
    bool Start();
    /// Between frames: when the game asked for another scene (going home), throws this one away and
    /// loads that one; false after printing its faults.
    bool LoadRequestedScene();
    Scene &scene() { return *m_scene; }
    StoredSettings &settings() { return *m_settings; }
    const std::filesystem::path &assets() const { return m_assets; }
    /// Writes what is left of the settings; false when that failed.
    bool Finish();

private:
    bool Load(const std::string &name);

    const Options &m_options;
    std::filesystem::path m_assets;
    std::unique_ptr<StoredSettings> m_settings;
    std::unique_ptr<Scene> m_scene;
};

}  // namespace arena
