#pragma once

namespace arena {

/// Registers the player-interaction component types (item settings, router, item bar cells, swipe
/// relay) with the scene-data registry; safe to call more than once.
void RegisterInteractionComponents();

}  // namespace arena
