#include "shop/ShopSelection.h"

#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SnapScrollList.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"
#include "shop/ItemElement.h"
#include "shop/Ownership.h"
#include "shop/ShopManager.h"

#include <vector>

namespace arena {

namespace {

bool TemplateNamed(const std::string &templateName, const std::string &name) {
    if (templateName == name) return true;
    const size_t slash = templateName.rfind('/');
    return slash != std::string::npos && templateName.compare(slash + 1, std::string::npos, name) == 0;
}

template <class T>
T *Above(const Transform &t) {
    for (const Transform *p = &t; p; p = p->parent())
        if (T *c = p->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

/// "StuffMenu/Shop/List/Content/Panel(Clone)/Cell(Clone)": the path below the canvas a click names.
std::string BelowRoot(const Transform &t) {
    std::string path = t.gameObject().name;
    for (const Transform *p = t.parent(); p && p->parent(); p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

void OpenMenuOf(Scene &scene, const Transform &cell) {
    UiPanels *panels = UiPanels::Find(scene);
    GameManager *game = GameManager::instance;
    for (const Transform *p = &cell; p; p = p->parent()) {
        UiElement *menu = p->gameObject().GetComponent<UiElement>();
        if (!menu || !panels || panels->IsVisible(menu->elementName, menu->category)) continue;
        if (game && menu->elementName == "StuffMenu") {
            game->ShowStuffMenu(true);
            game->StuffMenuCurrency();
        } else if (game && menu->elementName == "MagicSpellsMenu") {
            game->ShowSpellMenu(true);
        } else {
            panels->ShowElement(menu->elementName, menu->category);
        }
    }
}

/// Turns the list holding `cell` to the cell's page at once.
void TurnTo(const Transform &cell) {
    SnapScrollList *list = Above<SnapScrollList>(cell);
    const RectTransform *content = list ? list->content.Get() : nullptr;
    if (!content) return;
    int page = 0;
    for (const Transform *p : content->transform().children()) {
        if (!p->gameObject().activeSelf()) continue;
        if (cell.IsChildOf(*p)) {
            list->ScrollTo(page, false);
            return;
        }
        ++page;
    }
}

}  // namespace

bool SelectItemByName(Scene &scene, const std::string &name, std::string &reason) {
    const ShopManager *shop = scene.FindObjectOfType<ShopManager>();
    if (!shop) return reason = "this scene has no shop to pick \"" + name + "\" from", false;
    std::vector<ItemElement *> cells;
    for (const ItemMenu *section : {&shop->Stuff, &shop->MagicSpell, &shop->Clothing})
        if (const Transform *viewport = section->menuViewport.Get())
            for (ItemElement *cell : viewport->gameObject().GetComponentsInChildren<ItemElement>(true)) cells.push_back(cell);
    ItemElement *match = nullptr;
    for (ItemElement *cell : cells)
        if (cell->item.itemName == name || TemplateNamed(cell->item.obj.name, name)) {
            match = cell;
            break;
        }
    if (!match) {
        std::string offered;
        for (const ItemElement *cell : cells) offered += (offered.empty() ? "" : ", ") + cell->item.itemName;
        reason = "no entry \"" + name + "\" in the shop (there are: " + (offered.empty() ? "none" : offered) + ")";
        return false;
    }
    if (!Ownership::UsableNow(match->item))
        return reason = "\"" + match->item.itemName + "\" is not owned: buy it in the shop first", false;
    OpenMenuOf(scene, match->transform());
    TurnTo(match->transform());
    // A menu opened this frame has not laid its pages out yet; the tap below needs the cell in place.
    if (GridLayout *grid = Above<GridLayout>(match->transform())) grid->Apply();
    return UiTree::Click(scene, BelowRoot(match->transform()), reason);
}

}  // namespace arena
