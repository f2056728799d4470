#include "platform/core/SceneWalk.h"

namespace arena {

bool SceneWalk::Takes(const SceneObject &o, SceneFilter filter) {
    if (!filter.inactive && !o.activeInHierarchy()) return false;
    if (!filter.prototypes && o.isPrototype()) return false;
    if (!filter.destroyed && o.destroyPending()) return false;
    return true;
}

SceneObject *SceneWalk::FindByName(const Scene &scene, std::string_view name, SceneFilter filter) {
    // Roots first: a holder at the top of the scene wins over a namesake deep in a template copy.
    for (Transform *root : scene.roots()) {
        SceneObject &o = root->gameObject();
        if (Takes(o, filter) && o.name == name) return &o;
    }
    SceneObject *found = nullptr;
    for (const Transform *root : scene.roots())
        for (const Transform *child : root->children()) {
            VisitBelow(*child, filter, [&](SceneObject &o) {
                if (o.name == name) found = &o;
                return found == nullptr;
            });
            if (found) return found;
        }
    return nullptr;
}

bool SceneWalk::HasName(const Scene &scene, std::string_view name, SceneFilter filter) {
    return !Visit(scene, filter, [name](SceneObject &o) { return o.name != name; });
}

bool SceneWalk::HasTag(const Scene &scene, std::string_view tag, SceneFilter filter) {
    return !Visit(scene, filter, [tag](SceneObject &o) { return o.tag != tag; });
}

}  // namespace arena
