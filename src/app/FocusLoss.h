#pragma once

namespace arena {

class Scene;
class StoredSettings;

/// What the game does when its window stops being the one the player looks at (another window took the
/// keyboard, the window was minimised, the phone's home button): a stage in play pauses behind its pause
/// menu, as the pause button does, so the dummy does not fight on unseen; and the stored settings are
/// written now, since the process may be killed while it is away.
void OnFocusLost(Scene &scene, StoredSettings &settings);

}  // namespace arena
