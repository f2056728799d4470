#pragma once

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "support/LogCapture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace arena {

class Character;
class GameManager;
class Scene;
class StoredSettings;

/// The real arena scene as the game runs it (same session set-up as the app: stored settings in a
/// folder of the test's own, seeded dice, fixed 1/60 s frames). Restart() ends the run the way
/// quitting does and starts a new one on the same settings folder, as a second launch would.
class ArenaGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit ArenaGame(std::uint32_t seed = 1, std::string sceneName = "arena");
    ~ArenaGame();
    ArenaGame(const ArenaGame &) = delete;
    ArenaGame &operator=(const ArenaGame &) = delete;

    /// True when the scene loaded without faults (failures are reported to the test).
    bool started() const { return m_started; }
    Scene &scene();
    StoredSettings &settings();
    GameManager &game();
    Character &dummy();

    void RunFrames(int frames);
    /// As many frames as `seconds` round to.
    void RunSeconds(float seconds);
    /// Ends this run (settings written) and starts the scene again on the same settings folder.
    void Restart();
    /// What a new launch would read for `key` from the file on disk, or `fallback` when it is absent.
    int OnDisk(const std::string &key, int fallback = -1) const;

    const std::filesystem::path &dataDir() const { return m_dataDir; }
    LogCapture log;

private:
    void Launch();

    std::filesystem::path m_dataDir;
    Options m_options;
    std::unique_ptr<GameSession> m_session;
    bool m_started = false;
};

}  // namespace arena
