#pragma once

#include <filesystem>
#include <string>

namespace arena {

/// The scene data folder: --assets, else DUMMY_ARENA_ASSETS, else the data/ folder of the tree this binary was built from.
std::filesystem::path ResolveAssets(const std::string &flagValue);
/// The stored settings folder: --data-dir, else DUMMY_ARENA_DATA / XDG data home (StoredSettings::DefaultFolder).
std::filesystem::path ResolveDataDir(const std::string &flagValue);

}  // namespace arena
