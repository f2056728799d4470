#pragma once

namespace arena {

/// Registers the game-flow component types scene data may name; safe to call more than once.
void RegisterGameComponents();

}  // namespace arena
