#pragma once

#include <string>

namespace arena {

class Scene;

/// Selects an item the way a player would, through the HUD item bar: the cell whose label reads
/// `name` ("方块"), or whose template is named so ("items/block", or just "block"). False, with the
/// reason and the names on offer, when no cell matches.
bool SelectItemByName(Scene &scene, const std::string &name, std::string &reason);

}  // namespace arena
