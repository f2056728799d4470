#pragma once

#include "platform/data/EnumEntry.h"

#include <span>
#include <string_view>

namespace arena {

/// Where the game stands; stored as a 32-bit integer.
enum class GameState { menu = 0, pause = 1, play = 2, game_over = 3, success = 4 };

inline std::span<const EnumEntry> EnumEntries(GameState *) {
    static const EnumEntry e[] = {{"menu", 0}, {"pause", 1}, {"play", 2}, {"game_over", 3}, {"success", 4}};
    return e;
}

/// How gestures act on the arena: through the selected item, grabbing the dummy, dropping or placing
/// copies, or steering the dummy's walk target.
enum class modes { normal = 0, grab = 1, drop = 2, place = 3, target = 4 };

inline std::span<const EnumEntry> EnumEntries(modes *) {
    static const EnumEntry e[] = {{"normal", 0}, {"grab", 1}, {"drop", 2}, {"place", 3}, {"target", 4}};
    return e;
}

/// The lower-case name the dump and scripts use ("game_over").
std::string_view GameStateName(GameState state);
std::string_view ModeName(modes mode);

}  // namespace arena
