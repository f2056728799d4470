#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace arena {

class Scene;
class StoredSettings;

/// The game state as JSON, for scripts, tests and bug reports. Keys are stable: modules add their
/// own beside the engine's (`frame`, `time`, `objectCount`, `settings`, `objects`), never rename them.
class StateDump {
public:
    using Contributor = std::function<void(Scene &, nlohmann::json &)>;

    /// Lets a module add its keys (the game adds state, health, coins, ...).
    static void AddContributor(Contributor contributor);

    static nlohmann::json Build(Scene &scene, const StoredSettings *settings, bool withObjects);
    /// Writes the dump; false (with `error`) when the file cannot be written.
    static bool Write(const std::filesystem::path &file, const nlohmann::json &dump, std::string &error);
};

}  // namespace arena
