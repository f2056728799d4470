#include "shop/Ownership.h"

#include "game/GameManager.h"
#include "platform/prefs/StoredSettings.h"
#include "shop/Item.h"

namespace arena::Ownership {

bool IsOwned(const std::string &itemName) {
    const StoredSettings *settings = StoredSettings::Current();
    return settings && settings->GetInt(itemName, 0) == 1;
}

bool UsableNow(const Item &item) {
    const GameManager *game = GameManager::instance;
    return IsOwned(item.itemName) || (game && game->testMode);
}

void MarkOwned(const std::string &itemName) {
    if (StoredSettings *settings = StoredSettings::Current()) settings->SetInt(itemName, 1);
}

int VideosWatched(const Item &item) {
    const StoredSettings *settings = StoredSettings::Current();
    return settings ? settings->GetInt(item.VideosKey(), 0) : 0;
}

void SetVideosWatched(const Item &item, int count) {
    if (StoredSettings *settings = StoredSettings::Current()) settings->SetInt(item.VideosKey(), count);
}

}  // namespace arena::Ownership
