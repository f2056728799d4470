#pragma once

#include "platform/core/SceneSystem.h"

#include <algorithm>
#include <vector>

namespace arena {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class SkinnedMeshRenderer;
class StripRenderer;

/// What a scene has to draw: the graphics components that are enabled on active objects, each list in
/// the order they became enabled. Components join and leave it themselves (OnEnable / OnDisable), so
/// the renderer never walks the object tree. Added on first use by Of.
class RenderWorld : public SceneSystem {
public:
    static RenderWorld &Of(Scene &scene);
    /// The scene's world if it has one; never adds it.
    static RenderWorld *Find(Scene &scene);

    const std::vector<Camera *> &cameras() const { return m_cameras; }
    const std::vector<Light *> &lights() const { return m_lights; }
    const std::vector<RenderSettings *> &settings() const { return m_settings; }
    const std::vector<MeshRenderer *> &meshes() const { return m_meshes; }
    const std::vector<SkinnedMeshRenderer *> &skins() const { return m_skins; }
    const std::vector<StripRenderer *> &strips() const { return m_strips; }

    void Add(Camera &c) { AddTo(m_cameras, &c); }
    void Remove(Camera &c) { RemoveFrom(m_cameras, &c); }
    void Add(Light &l) { AddTo(m_lights, &l); }
    void Remove(Light &l) { RemoveFrom(m_lights, &l); }
    void Add(RenderSettings &s) { AddTo(m_settings, &s); }
    void Remove(RenderSettings &s) { RemoveFrom(m_settings, &s); }
    void Add(MeshRenderer &m) { AddTo(m_meshes, &m); }
    void Remove(MeshRenderer &m) { RemoveFrom(m_meshes, &m); }
    void Add(SkinnedMeshRenderer &s) { AddTo(m_skins, &s); }
    void Remove(SkinnedMeshRenderer &s) { RemoveFrom(m_skins, &s); }
    void Add(StripRenderer &s) { AddTo(m_strips, &s); }
    void Remove(StripRenderer &s) { RemoveFrom(m_strips, &s); }

private:
    template <class T>
    static void AddTo(std::vector<T *> &list, T *item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void RemoveFrom(std::vector<T *> &list, T *item) {
        // Order kept: "the first main camera" must not change when another camera goes away.
        if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
    }

    std::vector<Camera *> m_cameras;
    std::vector<Light *> m_lights;
    std::vector<RenderSettings *> m_settings;
    std::vector<MeshRenderer *> m_meshes;
    std::vector<SkinnedMeshRenderer *> m_skins;
    std::vector<StripRenderer *> m_strips;
};

}  // namespace arena
