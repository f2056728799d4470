#pragma once

#include "platform/core/Scene.h"

#include <string>
#include <utility>
#include <vector>

namespace arena {

struct CopyContext;

/// The loader's and the copy's way into a scene, kept off Scene's face: objects built silently, then
/// made live in one go. Game code makes objects with Scene::CreateObject and Instantiate instead.
/// - A dormant object belongs to the scene at once, but runs no hook and is never found until MakeLive.
/// - A prototype (a template's original) is filled in like a dormant object and never becomes live;
///   its children are prototypes too.
class SceneBuilder {
public:
    explicit SceneBuilder(Scene &scene) : m_scene(scene) {}

    /// A new object under `parent` (a root when null), not yet live.
    SceneObject &CreateDormant(std::string name, Transform *parent) {
        return m_scene.CreateDormant(std::move(name), parent);
    }
    /// A template's original: filled in by the loader, copied by Instantiate, never live itself.
    SceneObject &CreatePrototype(std::string name, Transform *parent) {
        return m_scene.CreatePrototype(std::move(name), parent);
    }
    /// A copy under `parent` (same names), not yet live: a template placed inside a scene or template file.
    SceneObject &CopyDormant(const SceneObject &original, Transform *parent, bool asPrototype, CopyContext &ctx) {
        return m_scene.CopyDormant(original, parent, asPrototype, ctx);
    }
    /// Copies the described fields of `original`'s tree into the copy `ctx` maps it to, once more.
    void CopyFieldsAgain(const SceneObject &original, CopyContext &ctx) { m_scene.CopyFieldsAgain(original, ctx); }
    void MakeLive(SceneObject &root) { m_scene.MakeLive(root); }
    /// Makes several trees live at once: all are active before the first OnCreate runs.
    void MakeLive(const std::vector<SceneObject *> &roots) { m_scene.MakeLive(roots); }

private:
    Scene &m_scene;  // not owned
};

}  // namespace arena
