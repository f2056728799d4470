#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace arena {

class Scene;
struct TypeDescriptor;

template <class T>
const TypeDescriptor &TypeOf();

/// A named object in a scene: a transform, a tag, a layer, an active flag and components in order.
/// The scene owns it; create with Scene::CreateObject or Instantiate, end with Scene::Destroy.
class SceneObject : public Object {
public:
    SceneObject(Scene &scene, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Scene &scene() const { return *m_scene; }
    Transform &transform() const { return *m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and all its parents: only such objects update, collide, hear messages, are found.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyPending() const { return m_destroyPending; }
    bool isPrototype() const { return m_prototype; }

    /// "Root/Child/Name".
    std::string path() const;

    // Components.
    template <class T>
    T &AddComponent() {
        auto c = std::make_unique<T>();
        T &ref = *c;
        AttachComponent(std::move(c), TypeOf<T>());
        return ref;
    }
    /// Adds a component made by its descriptor (scene loading, copies).
    Component &AddComponent(const TypeDescriptor &type);
    template <class T>
    T *GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from T, so its descriptor names it exactly: a pointer test where a cast
            // would walk each other component's bases (Place, tint and bounds code asks every frame).
            const TypeDescriptor *want = &TypeOf<T>();
            for (const auto &c : m_components)
                if (c->m_type == want && !c->m_destroyPending) return static_cast<T *>(c.get());
        } else {
            for (const auto &c : m_components)
                if (auto *t = dynamic_cast<T *>(c.get()); t && !c->m_destroyPending) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T *> GetComponents() const {
        std::vector<T *> out;
        for (const auto &c : m_components)
            if (auto *t = dynamic_cast<T *>(c.get()); t && !c->m_destroyPending) out.push_back(t);
        return out;
    }
    /// Depth first, own object first; inactive objects only when asked.
    template <class T>
    T *GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T *t = GetComponent<T>()) return t;
        for (Transform *child : m_transform->children())
            if (T *t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T *> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T *> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T *GetComponentInParent() const {
        for (const SceneObject *o = this; o; o = o->m_transform->parent() ? &o->m_transform->parent()->gameObject() : nullptr)
            if (T *t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component *GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>> &components() const { return m_components; }

    // Messages: to every component of this object (enabled or not), in order; no receiver is required.
    void SendMessage(std::string_view message) { Deliver(message, nullptr, nullptr); }
    template <class A>
    void SendMessage(std::string_view message, const A &arg) { Deliver(message, &typeid(A), &arg); }
    void SendMessage(std::string_view message, const char *arg) { SendMessage(message, std::string(arg)); }
    // The same for this object and all its active descendants, depth first.
    void BroadcastMessage(std::string_view message) { Broadcast(message, nullptr, nullptr); }
    template <class A>
    void BroadcastMessage(std::string_view message, const A &arg) { Broadcast(message, &typeid(A), &arg); }
    void BroadcastMessage(std::string_view message, const char *arg) { BroadcastMessage(message, std::string(arg)); }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> c, const TypeDescriptor &type);
    void Deliver(std::string_view message, const std::type_info *argType, const void *arg);
    void Broadcast(std::string_view message, const std::type_info *argType, const void *arg);
    template <class T>
    void CollectInChildren(std::vector<T *> &out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto &c : m_components)
            if (auto *t = dynamic_cast<T *>(c.get()); t && !c->m_destroyPending) out.push_back(t);
        for (Transform *child : m_transform->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    /// Recomputes activity below (and including) this object and fires OnEnable/OnDisable on changes.
    void RefreshActivity();
    /// Updates activity flags below here first, so every hook that then runs sees the final state.
    void CollectActivityChanges(std::vector<SceneObject *> &changed);
    void FireActivityHooks();
    static void FireHooks(const std::vector<SceneObject *> &changed);

    Scene *m_scene;
    Transform *m_transform = nullptr;  // == m_components[0]
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // becomes true once the object is live and its parents active
    bool m_live = false;               // false while a loader or copy is still filling it in
    bool m_destroyPending = false;
    bool m_prototype = false;          // a template's original: never live, never found
    /// The frame hooks any of its components has a body for (kHookUpdate, ...): a pass skips the rest.
    unsigned char m_frameHooks = 0;
    std::uint64_t m_serial = 0;  // creation order among the scene's objects
    void NoteFrameHooks(unsigned char hooks);
};

template <class T>
T *Component::GetComponent() const {
    return m_object->GetComponent<T>();
}

}  // namespace arena
