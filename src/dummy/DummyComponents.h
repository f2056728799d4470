#pragma once

namespace arena {

/// Registers the dummy's component types with the scene-data registry; safe to call more than once.
void RegisterDummyComponents();

}  // namespace arena
