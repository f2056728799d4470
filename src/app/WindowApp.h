#pragma once

#include "app/CommandLine.h"

namespace arena {

/// Plays the game in a window: SDL events become touches, keys and screen sizes; each displayed frame
/// ticks the scene with the time that really passed (physics keeps its fixed 0.02 s steps inside),
/// then draws the world, the UI and the debug overlay (F1). F11 toggles full screen, F12 saves a picture.
/// Returns the exit code; without a display it says so in one line and suggests --headless.
int RunWindow(const Options &options);

}  // namespace arena
