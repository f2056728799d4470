#pragma once

namespace arena {

/// Registers the UI component types scene data may name; safe to call more than once.
void RegisterUiComponents();

}  // namespace arena
