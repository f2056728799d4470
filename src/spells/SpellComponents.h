#pragma once

namespace arena {

/// Registers the spell component types (the spell panel, spell settings, spell menu cells) with the
/// scene-data registry; safe to call more than once.
void RegisterSpellComponents();

}  // namespace arena
