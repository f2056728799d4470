#pragma once

#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace arena {

/// One catalogue entry: what the shop sells and how it can be paid for. A price of 0 means "not for
/// sale that way"; an entry with no price at all can only be owned from the start.
struct Item {
    std::string itemName;  // shown on the cell and in the buy menu; also the stored key of its ownership
    int price_coins = 0;
    int price_gems = 0;
    int price_videos = 0;  // rewarded videos that unlock it
    Sprite picture;        // empty: the shop renders one from `obj`
    Template obj;          // an item (StuffObject), a spell (MagicSpellObject) or clothing (ClothingObject)

    /// The stored key of the rewarded videos watched towards this entry.
    std::string VideosKey() const { return itemName + "_videos"; }

    static void Describe(TypeInfo<Item> &t);
};

}  // namespace arena
