#pragma once

namespace arena {

/// Registers the particle module's component types with the ComponentRegistry; safe to call more than once.
void RegisterParticleComponents();

}  // namespace arena
