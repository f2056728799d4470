#pragma once

#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "shop/Item.h"

#include <vector>

namespace arena {

class Transform;

/// One section of the shop: its entries in display order and how its pages are built.
struct ItemMenu {
    std::vector<Item> items;
    Ref<Transform> menuViewport;  // the content of the section's scroll list; panels are made under it
    Template panelPrefab;         // one page
    Template elementPrefab;       // one cell; carries an ItemElement
    int elementsPerPanel = 6;     // >= 1

    static void Describe(TypeInfo<ItemMenu> &t);
};

}  // namespace arena
