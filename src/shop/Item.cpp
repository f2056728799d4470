#include "shop/Item.h"

#include "platform/data/TypeInfo.h"
#include "platform/ui/SpriteField.h"

namespace arena {

void Item::Describe(TypeInfo<Item> &t) {
    t.Field("itemName", &Item::itemName)
        .Field("price_coins", &Item::price_coins)
        .Field("price_gems", &Item::price_gems)
        .Field("price_videos", &Item::price_videos)
        .Field("picture", &Item::picture)
        .Field("obj", &Item::obj);
}

ARENA_DESCRIBED(Item)

}  // namespace arena
