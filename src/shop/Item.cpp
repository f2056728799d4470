#include "shop/Item.h"

namespace arena {

void Item::Describe(TypeInfo<Item> &t) {
    t.Field("itemName", &Item::itemName)
        .Field("price_coins", &Item::price_coins)
        .Field("price_gems", &Item::price_gems)
        .Field("price_videos", &Item::price_videos)
        .Field("picture", &Item::picture)
        .Field("obj", &Item::obj);
}

}  // namespace arena
