#pragma once

namespace arena {

/// Registers the item component types (throwers and the sticking behaviour of thrown objects) with
/// the scene-data registry; safe to call more than once.
void RegisterItemComponents();

}  // namespace arena
