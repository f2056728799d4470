/*
 * Searches a scene by name in two passes: all roots first, then the tree below each root. A root
 * therefore wins over a deeper object of the same name, even one under an earlier root.
 */
#include "interaction/FindIncludingInactive.h"

#include "platform/core/Scene.h"

namespace arena {

namespace {

SceneObject *FindBelow(const Transform &parent, std::string_view name) {
    for (Transform *child : parent.children()) {
        SceneObject &o = child->gameObject();
        // Skips the whole branch, not just this object.
        if (o.destroyPending()) continue;
        if (o.name == name) return &o;
        if (SceneObject *found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

SceneObject *FindIncludingInactive(const Scene &scene, std::string_view name) {
    for (Transform *root : scene.roots()) {
        SceneObject &o = root->gameObject();
        if (!o.destroyPending() && o.name == name) return &o;
    }
    for (Transform *root : scene.roots()) {
        if (root->gameObject().destroyPending()) continue;
        if (SceneObject *found = FindBelow(*root, name)) return found;
    }
    return nullptr;
}

}  // namespace arena
