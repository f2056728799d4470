/*
 * Looks up a state's or mode's name in the same EnumEntries table that lists its values, returning
 * "unknown" for a value without an entry.
 */
#include "game/GameState.h"

namespace arena {

std::string_view GameStateName(GameState state) {
    for (const EnumEntry &e : EnumEntries(static_cast<GameState *>(nullptr)))
        if (e.value == static_cast<int>(state)) return e.name;
    return "unknown";
}

std::string_view ModeName(modes mode) {
    for (const EnumEntry &e : EnumEntries(static_cast<modes *>(nullptr)))
        if (e.value == static_cast<int>(mode)) return e.name;
    return "unknown";
}

}  // namespace arena
