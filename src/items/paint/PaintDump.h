#pragma once

#include <nlohmann/json_fwd.hpp>

namespace arena {

class Scene;

/// Adds "paint" to a state dump: for every painted surface laid on since the last stored state, its
/// object's path, how many texels took paint, their mean colour and the world point at their centre.
void DumpPaintState(Scene &scene, nlohmann::json &out);

}  // namespace arena
