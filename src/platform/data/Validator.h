#pragma once

#include "platform/data/LoadFault.h"

#include <filesystem>

namespace arena {

/// Checks all scene data under `assets` (every scene in scene/, every template in templates/) without
/// starting anything: each file is loaded into a scratch scene that never goes live. Returns every
/// fault found, each once.
LoadFaults ValidateAssets(const std::filesystem::path &assets);

}  // namespace arena
