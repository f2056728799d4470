#include "shop/ShopDump.h"

#include "platform/core/Scene.h"
#include "platform/services/HostBridge.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiPanels.h"
#include "shop/Ownership.h"
#include "shop/ShopManager.h"

#include <nlohmann/json.hpp>

namespace arena {

void DumpShopState(Scene &scene, nlohmann::json &out) {
    nlohmann::json owned = nlohmann::json::array();
    nlohmann::json shop = nlohmann::json::object();
    if (const ShopManager *manager = scene.FindObjectOfType<ShopManager>()) {
        for (const ItemMenu *section : {&manager->Stuff, &manager->MagicSpell, &manager->Clothing})
            for (const Item &entry : section->items)
                if (Ownership::IsOwned(entry.itemName)) owned.push_back(entry.itemName);
        if (const Item *entry = manager->CurrentItem()) {
            shop["buyMenuItem"] = entry->itemName;
            shop["videosWatched"] = Ownership::VideosWatched(*entry);
        } else {
            shop["buyMenuItem"] = nullptr;
        }
    }
    out["owned"] = std::move(owned);

    nlohmann::json menus = nlohmann::json::array();
    if (UiPanels *panels = UiPanels::Find(scene))
        for (UiElement *e : panels->Elements())
            if (e->category == ShopManager::kMenuUi && panels->IsVisible(e->elementName, e->category))
                menus.push_back(e->elementName);
    out["openMenus"] = std::move(menus);

    const HostBridge::Video *video = HostBridge::PendingVideo();
    shop["hostVideo"] = video ? nlohmann::json{{"action", video->action}, {"secondsLeft", video->remaining}} : nlohmann::json(nullptr);
    out["shop"] = std::move(shop);
}

}  // namespace arena
