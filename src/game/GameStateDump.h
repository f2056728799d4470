#pragma once

#include <nlohmann/json_fwd.hpp>

namespace arena {

class Scene;

/// The game's own keys of the state dump: game state, mode, stage, health, magic, currency and the
/// dummy's reaction pacing. Keys are left out when the scene has no game controller or dummy.
void DumpGameState(Scene &scene, nlohmann::json &out);

}  // namespace arena
