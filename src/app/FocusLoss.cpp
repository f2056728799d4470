#include "app/FocusLoss.h"

#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/prefs/StoredSettings.h"

namespace arena {

void OnFocusLost(Scene &scene, StoredSettings &settings) {
    // Only from play: a menu, an ending or the pause menu itself stays as it is.
    for (GameManager *game : scene.FindObjectsOfType<GameManager>())
        if (game->enabled() && game->state == GameState::play)
            scene.Guard(*game, "ShowPauseMenu", [game] { game->ShowPauseMenu(true); });
    // The one place the game thread waits for the disk: a phone may freeze the process right after this,
    // before the writer thread would have had its turn. A failure is logged by the store.
    settings.Flush();
}

}  // namespace arena
