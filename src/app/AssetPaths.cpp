/*
 * Picks the scene data and settings folders; a non-empty flag value wins over everything else.
 */
#include "app/AssetPaths.h"

#include "platform/prefs/StoredSettings.h"

#include <cstdlib>

namespace arena {

std::filesystem::path ResolveAssets(const std::string &flagValue) {
    if (!flagValue.empty()) return flagValue;
    // A variable that is set but empty falls through to the default.
    if (const char *env = std::getenv("DUMMY_ARENA_ASSETS"); env && *env) return env;
    return ARENA_DEFAULT_ASSETS;
}

std::filesystem::path ResolveDataDir(const std::string &flagValue) {
    if (!flagValue.empty()) return flagValue;
    return StoredSettings::DefaultFolder();
}

}  // namespace arena
