#pragma once

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/core/SceneObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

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
    /// The object at `path` ("/Dummy/Reactions"); throws naming the path when there is none.
    SceneObject &Object(const std::string &path);
    /// The T on the object at `path`; throws naming both when either is missing.
    template <class T>
    T &At(const std::string &path) {
        T *c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no " + DemangledTypeName(typeid(T)) + " on " + path);
        return *c;
    }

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

    TempDir m_scratch{"game"};
    std::filesystem::path m_dataDir;
    Options m_options;
    std::unique_ptr<GameSession> m_session;
    bool m_started = false;
};

}  // namespace arena
