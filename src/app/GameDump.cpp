#include "app/GameDump.h"

#include "app/RecentReplays.h"
#include "app/Recording.h"
#include "app/StateDump.h"
#include "game/GameStateDump.h"
#include "items/paint/PaintDump.h"
#include "platform/core/Scene.h"
#include "platform/puppet/PuppetDump.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiPanels.h"
#include "shop/ShopDump.h"
#include "shop/wardrobe/WardrobeDump.h"
#include "spells/SpellDump.h"

#include <nlohmann/json.hpp>

namespace arena {

void RegisterDumpContributors() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    StateDump::AddContributor([](Scene &scene, nlohmann::json &d) {
        nlohmann::json visible = nlohmann::json::array();
        if (UiPanels *panels = UiPanels::Find(scene))
            for (UiElement *e : panels->Elements())
                if (panels->IsVisible(e->elementName, e->category)) visible.push_back(e->elementName);
        d["visibleUi"] = std::move(visible);
        d["puppet"] = DumpPuppet(scene);
        DumpGameState(scene, d);
        DumpSpellState(scene, d);
        DumpShopState(scene, d);
        DumpWardrobeState(scene, d);
        DumpPaintState(scene, d);
        if (const RecentReplays *replays = scene.FindObjectOfType<RecentReplays>()) {
            nlohmann::json rows = nlohmann::json::array();
            for (const auto &file : replays->files()) rows.push_back(RecentReplays::Label(file));
            d["recentReplays"] = std::move(rows);
        }
        if (const auto &asked = RecentReplays::PendingRequest()) d["replayAsked"] = asked->filename().string();
        // Last: it folds in what the others wrote (health, coins, stage).
        d["stateHash"] = StateHashOf(scene, d);
    });
}

}  // namespace arena
