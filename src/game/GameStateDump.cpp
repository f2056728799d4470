/*
 * Writes a snapshot of the running game into the caller's JSON object. The controller and the
 * dummy are looked up in the given scene, while the selected item comes through the StuffHandler
 * singleton; each source fills its own keys and is skipped when absent. Only these keys are
 * assigned, so other content in the object stays.
 */
#include "game/GameStateDump.h"

#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "platform/core/Scene.h"

namespace arena {

void DumpGameState(Scene &scene, nlohmann::json &out) {
    if (GameManager *game = scene.FindObjectOfType<GameManager>()) {
        out["state"] = std::string(GameStateName(game->state));
        out["mode"] = std::string(ModeName(game->Mode));
        out["currentStage"] = game->currentStage;
        out["stageCount"] = game->stages.size();
        out["isRetry"] = game->isRetry;
        out["playerHealth"] = game->PlayerHealth();
        out["playerLastDamage"] = game->lastDamage;
        out["magic"] = game->Magic();
        out["coins"] = game->Coins();
        out["gems"] = game->Gems();
    }
    if (const StuffHandler *router = StuffHandler::instance) out["selectedItem"] = router->currentStuffObject.name;
    if (Character *dummy = scene.FindObjectOfType<Character>()) {
        out["dummyHealth"] = dummy->health();
        out["rageLevel"] = dummy->RageLevel;
        if (const Timer *timer = dummy->reactionTimer.Get())
            out["reactionTimer"] = {{"timer", timer->timer}, {"time", timer->time}, {"pause", timer->pause}};
        if (const ActionManager *manager = dummy->actionManager.Get()) {
            out["reactionRunning"] = manager->inExecution;
            // The index is checked against both ends of taskList and the entry for null before its
            // object's name is read. With two tasks, task_idx 2 or -1 gives JSON null, as does a
            // manager that is not executing.
            out["reactionTask"] = manager->inExecution && manager->task_idx >= 0 &&
                                          manager->task_idx < static_cast<int>(manager->taskList.size()) &&
                                          manager->taskList[manager->task_idx]
                                      ? nlohmann::json(manager->taskList[manager->task_idx].Get()->gameObject().name)
                                      : nlohmann::json(nullptr);
        }
    }
}

}  // namespace arena
