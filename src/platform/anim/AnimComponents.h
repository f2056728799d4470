#pragma once

namespace arena {

/// Registers the animation components scene data may name (Animator, Animation); safe to call more than once.
void RegisterAnimComponents();

}  // namespace arena
