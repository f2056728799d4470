#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

class SceneObject;
class Transform;
class Scene;
struct TypeDescriptor;
struct Collision;

using RoutineId = std::uint32_t;

/// A behaviour attached to a scene object. The object owns it; others hold Ref<T>.
/// Hooks, in the order the engine calls them:
/// - OnCreate when its object is created or copied (or first becomes active), then OnEnable;
/// - Start once before its first Update; Update, LateUpdate each frame; FixedUpdate before each physics step;
/// - OnDisable when it or its object stops being active, OnDestroy when Destroy takes effect.
/// Inactive objects and disabled components get no updates and no collisions.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject &gameObject() const {
        ARENA_ASSERT(m_object, "a component's object is set before any hook runs");
        return *m_object;
    }
    Transform &transform() const;
    Scene &scene() const;
    const TypeDescriptor &type() const {
        ARENA_ASSERT(m_type, "a component's type is set when it is attached");
        return *m_type;
    }
    const std::string &typeName() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return m_started; }

    /// "Root/Child/Object" and the type, as log lines name a component.
    std::string DescribeForLog() const;

    // Lookups on the own object, as component code writes them.
    template <class T>
    T *GetComponent() const;
    bool CompareTag(std::string_view tag) const;

    // Timed routines.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollision(const Collision &) {}
    virtual void OnParticleCollision(SceneObject &) {}
    /// Inside the developer overlay, only while it is open (F1).
    virtual void OnDebugGui() {}
    /// Every GUI pass of a window run, overlay open or not: controls that are part of a mode (the test
    /// mode's buttons). Drawn with ImmediateGui.
    virtual void OnGui() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject *m_object = nullptr;          // owner; set before any hook runs
    const TypeDescriptor *m_type = nullptr;   // set by AddComponent
    bool m_enabled = true;
    bool m_created = false;       // OnCreate ran
    bool m_enabledCalled = false; // OnEnable ran without a matching OnDisable
    bool m_started = false;
    bool m_destroyPending = false;
};

}  // namespace arena
