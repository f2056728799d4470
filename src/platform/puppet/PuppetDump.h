#pragma once

#include <nlohmann/json_fwd.hpp>

namespace arena {

class Scene;

/// The state dump's view of the scene's first PuppetBehaviour (and its puppet):
/// { "state": 0 normal / 1 unpinned / 2 getting up, "pinWeight": mean pin acting now, "alive": bool,
///   "hips": [x, y, z] of the root muscle }; null when the scene has none.
nlohmann::json DumpPuppet(Scene &scene);

}  // namespace arena
