#pragma once

#include <nlohmann/json_fwd.hpp>

namespace arena {

class Scene;

/// Adds the spell panel to a state dump: under "spell" the spell on the panel, the letters to press
/// in order and the paths of the buttons showing them (as a script clicks them), the next letter,
/// whether presses count and whether the dummy performs it; under "dummyAnimation" the current state
/// of each of the dummy's animator layers.
void DumpSpellState(Scene &scene, nlohmann::json &out);

}  // namespace arena
