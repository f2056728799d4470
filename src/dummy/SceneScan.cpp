/*
 * Searches the transform trees depth first from the scene's roots and stops at the first object
 * whose name or tag equals the one asked for.
 */
#include "dummy/SceneScan.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace arena {

namespace {

template <class Pred>
bool AnyBelow(const Transform &t, const Pred &pred) {
    const SceneObject &o = t.gameObject();
    // A prototype is not matched itself, yet the walk goes on into its children, which are tested
    // by their own flag.
    if (!o.isPrototype() && pred(o)) return true;
    for (const Transform *child : t.children())
        if (AnyBelow(*child, pred)) return true;
    return false;
}

template <class Pred>
bool Any(const Scene &scene, const Pred &pred) {
    for (const Transform *root : scene.roots())
        if (AnyBelow(*root, pred)) return true;
    return false;
}

}  // namespace

bool SceneScan::HasName(const Scene &scene, std::string_view name) {
    return Any(scene, [name](const SceneObject &o) { return o.name == name; });
}

bool SceneScan::HasTag(const Scene &scene, std::string_view tag) {
    return Any(scene, [tag](const SceneObject &o) { return o.tag == tag; });
}

}  // namespace arena
