/*
 * Picks an item by name by searching the scene's item bar cells and calling Select on the first
 * match, so the choice takes the same path as a click. When nothing matches, it fills the reason
 * with the template names on offer; on success the reason is left untouched.
 */
#include "interaction/ItemSelection.h"

#include "interaction/ItemBarButton.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

#include <functional>

namespace arena {

namespace {

// Searches the object and then its descendants, depth first. The whole text must be equal, so a
// label "block 2" does not match "block".
bool LabelReads(const Transform &t, const std::string &name) {
    if (const Text *text = t.gameObject().GetComponent<Text>(); text && text->text == name) return true;
    for (const Transform *child : t.children())
        if (LabelReads(*child, name)) return true;
    return false;
}

bool TemplateNamed(const std::string &templateName, const std::string &name) {
    if (templateName == name) return true;
    // For "items/block" the last slash is at 5, so the comparison starts at 6 and sees "block".
    const size_t slash = templateName.rfind('/');
    return slash != std::string::npos && templateName.compare(slash + 1, std::string::npos, name) == 0;
}

}  // namespace

bool SelectItemByName(Scene &scene, const std::string &name, std::string &reason) {
    const std::vector<ItemBarButton *> cells = scene.FindObjectsOfType<ItemBarButton>();
    for (ItemBarButton *cell : cells) {
        if (!LabelReads(cell->transform(), name) && !TemplateNamed(cell->item.name, name)) continue;
        cell->Select();
        return true;
    }
    std::string offered;
    for (const ItemBarButton *cell : cells) offered += (offered.empty() ? "" : ", ") + cell->item.name;
    reason = "no item \"" + name + "\" in the item bar (there are: " + (offered.empty() ? "none" : offered) + ")";
    return false;
}

}  // namespace arena
