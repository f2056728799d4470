#include "shop/ItemMenu.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void ItemMenu::Describe(TypeInfo<ItemMenu> &t) {
    t.Field("items", &ItemMenu::items)
        .Field("menuViewport", &ItemMenu::menuViewport)
        .Field("panelPrefab", &ItemMenu::panelPrefab)
        .Field("elementPrefab", &ItemMenu::elementPrefab)
        .Field("elementsPerPanel", &ItemMenu::elementsPerPanel);
}

ARENA_DESCRIBED(ItemMenu)

}  // namespace arena
