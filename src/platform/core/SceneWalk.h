#pragma once

#include <string_view>

namespace arena {

class Scene;
class SceneObject;
class Transform;

/// What a walk over a scene's objects takes in. The usual lookups (Scene::Find, FindObjectOfType)
/// see active live objects only; checks that run before a scene starts, and holders that sit in a
/// hidden panel, need more.
struct SceneFilter {
    bool inactive = true;     // objects that are inactive themselves or under an inactive parent
    bool prototypes = false;  // templates' originals, kept in the scene to be copied
    bool destroyed = false;   // objects whose destruction is pending at the end of the frame
};

/// Walks over a scene's objects with a filter.
class SceneWalk {
public:
    /// Calls fn(object) for every object the filter takes in: each root and everything below it,
    /// depth first, parents before children, in child order. fn returns false to stop the walk;
    /// Visit returns whether it went to the end. A child of an object left out (an inactive parent,
    /// say) is still visited when the filter takes the child in.
    template <class Fn>
    static bool Visit(const Scene &scene, SceneFilter filter, Fn &&fn);
    /// The same for one object and everything below it.
    template <class Fn>
    static bool VisitBelow(const Transform &from, SceneFilter filter, Fn &&fn);

    /// The first object named `name`: the roots first, then depth first below them.
    static SceneObject *FindByName(const Scene &scene, std::string_view name, SceneFilter filter = {});
    /// The first component of type T on an object the filter takes in, in walk order.
    template <class T>
    static T *FindComponent(const Scene &scene, SceneFilter filter = {});
    static bool HasName(const Scene &scene, std::string_view name, SceneFilter filter = {});
    static bool HasTag(const Scene &scene, std::string_view tag, SceneFilter filter = {});

    static bool Takes(const SceneObject &object, SceneFilter filter);
};

}  // namespace arena

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace arena {

template <class Fn>
bool SceneWalk::VisitBelow(const Transform &from, SceneFilter filter, Fn &&fn) {
    SceneObject &o = const_cast<Transform &>(from).gameObject();
    if (Takes(o, filter) && !fn(o)) return false;
    for (const Transform *child : from.children())
        if (!VisitBelow(*child, filter, fn)) return false;
    return true;
}

template <class Fn>
bool SceneWalk::Visit(const Scene &scene, SceneFilter filter, Fn &&fn) {
    for (const Transform *root : scene.roots())
        if (!VisitBelow(*root, filter, fn)) return false;
    return true;
}

template <class T>
T *SceneWalk::FindComponent(const Scene &scene, SceneFilter filter) {
    T *found = nullptr;
    Visit(scene, filter, [&](SceneObject &o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

}  // namespace arena
