#include "game/GameStateDump.h"

#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/ArenaBounds.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/puppet/Puppet.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace arena {

namespace {

/// Where the dummy shows, in reference pixels (1920 x 1080, origin bottom left), so a script can aim
/// at its chest whatever the window; `inView` says its chest and head are both on screen.
void DumpDummyOnScreen(Scene &scene, Character &dummy, nlohmann::json &out) {
    const Camera *camera = Camera::main(scene);
    const Puppet *puppet = dummy.puppetController();
    if (!camera || !puppet || Input::screenWidth() <= 0 || Input::screenHeight() <= 0) return;
    const float sx = 1920.0f / static_cast<float>(Input::screenWidth()), sy = 1080.0f / static_cast<float>(Input::screenHeight());
    nlohmann::json screen = nlohmann::json::object();
    bool inView = true;
    for (const char *part : {"Spine", "Head", "Hips"}) {
        const int index = puppet->FindMuscle(part);
        if (index < 0) continue;
        const Vector3 p = camera->WorldToScreenPoint(puppet->CenterOfMass(index));
        const bool seen = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(Input::screenWidth()) &&
                          p.y <= static_cast<float>(Input::screenHeight());
        if (std::string_view(part) != "Hips") inView = inView && seen;
        screen[std::string_view(part) == "Spine" ? "chest" : std::string_view(part) == "Head" ? "head" : "hips"] = {p.x * sx, p.y * sy};
    }
    screen["inView"] = inView;
    out["dummyScreen"] = screen;
}

}  // namespace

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
            out["reactionTask"] = manager->inExecution && manager->task_idx >= 0 &&
                                          manager->task_idx < static_cast<int>(manager->taskList.size()) &&
                                          manager->taskList[manager->task_idx]
                                      ? nlohmann::json(manager->taskList[manager->task_idx].Get()->gameObject().name)
                                      : nlohmann::json(nullptr);
        }
        DumpDummyOnScreen(scene, *dummy, out);
    }
    if (const ArenaBounds *bounds = scene.FindObjectOfType<ArenaBounds>()) out["dummyRecoveries"] = bounds->dummyRecoveries;
}

}  // namespace arena
