#pragma once

#include <string>

namespace arena {

class Scene;

/// Picks a catalogue entry the way a player would: opens its section's menu, turns the list to the page
/// with its cell and taps the cell. `name` is the entry's name ("方块") or its template's ("items/block",
/// or just "block"). False, with the reason, when there is no such entry, it is not owned, or the tap
/// cannot reach its cell.
bool SelectItemByName(Scene &scene, const std::string &name, std::string &reason);

}  // namespace arena
