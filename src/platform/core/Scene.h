#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace arena {

struct Template;
struct CopyContext;

/// A scene: the objects, the frame loop that runs their components, and the engine systems.
/// - Tick(dt) runs one frame: input, fixed physics steps (0.02 s, at most 5 a frame), Start/Update,
///   routines then tweens, animation, LateUpdate, particles, deferred destruction, end of frame.
/// - Every callback into a component is guarded: a MissingReference (or any other exception) is logged
///   once with the object path and component, and the frame goes on with the next callback.
/// - Every stage of an engine system is guarded the same way: logged once with the system and stage,
///   and the frame goes on with the next system.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 5;

    /// One frame of `dt` real seconds; game time, physics, routines and game tweens move timeScale() × dt.
    void Tick(float dt);
    /// Game seconds per real second from the next frame on; clamped to 0..1 (1 is normal speed).
    void SetTimeScale(float scale);
    float timeScale() const { return m_timeScale; }
    double time() const { return m_time; }
    /// Real seconds since the scene started: the clock a player's inputs (and scripts of them) run on.
    double realTime() const { return m_realTime; }
    long long frameCount() const { return m_frame; }

    // Objects.
    /// A new live, active object at the origin (under `parent` if given).
    SceneObject &CreateObject(std::string name, Transform *parent = nullptr);
    /// A deep copy named "<name>(Clone)"; references inside the original tree point inside the copy,
    /// references outside stay. OnCreate/OnEnable run during the call.
    SceneObject &Instantiate(const SceneObject &original, const Vector3 &position, const Quaternion &rotation,
                             Transform *parent = nullptr);
    SceneObject &Instantiate(const SceneObject &original, Transform *parent = nullptr);
    SceneObject &Instantiate(const Template &tmpl, const Vector3 &position, const Quaternion &rotation,
                             Transform *parent = nullptr);
    SceneObject &Instantiate(const Template &tmpl, Transform *parent = nullptr);
    /// Takes effect at the end of the frame (or after `delay` seconds); the object's children go with it.
    void Destroy(SceneObject &object, float delay = 0.0f);
    void Destroy(Component &component);

    // Lookups (active objects only).
    /// By name, or "A/B/C" (first segment is any object of that name, roots first; leading "/" allowed).
    SceneObject *Find(std::string_view nameOrPath) const;
    SceneObject *FindWithTag(std::string_view tag) const;
    std::vector<SceneObject *> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T *FindObjectOfType() const {
        T *found = nullptr;
        VisitActive([&](SceneObject &o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T *> FindObjectsOfType() const {
        std::vector<T *> out;
        VisitActive([&](SceneObject &o) {
            for (T *t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    const std::vector<Transform *> &roots() const { return m_roots; }
    /// Live objects (active or not, not yet destroyed).
    int objectCount() const;

    // Systems.
    template <class T>
    T &AddSystem(std::unique_ptr<T> system) {
        T &ref = *system;
        m_systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T *GetSystem() const {
        for (const auto &s : m_systems)
            if (auto *t = dynamic_cast<T *>(s.get())) return t;
        return nullptr;
    }

    /// Runs `fn` as a callback of `component`: exceptions are caught and logged once per place.
    template <class Fn>
    void Guard(Component &component, const char *hook, Fn &&fn) {
        try {
            fn();
        } catch (const std::exception &e) {
            ReportFault(component, hook, e.what());
        }
    }

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend class SceneBuilder;  // the loader's and the copy's calls, kept off this face

    struct RoutineEntry {
        Routine routine;
        Component *owner = nullptr;
        RoutineId id = 0;
        bool dead = false;
        bool running = false;  // on the call stack now (routines may start routines)
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at = 0.0;
    };

    /// Index loop: a system may be added from inside another system's callback.
    template <class Fn>
    void ForEachSystem(const char *stage, Fn &&fn) {
        for (size_t i = 0; i < m_systems.size(); ++i) {
            SceneSystem &system = *m_systems[i];
            try {
                fn(system);
            } catch (const std::exception &e) {
                ReportSystemFault(system, stage, e.what());
            }
        }
    }
    // Reached through SceneBuilder (platform/core/detail/SceneBuilder.h), which says what each does.
    SceneObject &CreateDormant(std::string name, Transform *parent);
    SceneObject &CreatePrototype(std::string name, Transform *parent);
    SceneObject &CopyDormant(const SceneObject &original, Transform *parent, bool asPrototype, CopyContext &ctx);
    void CopyFieldsAgain(const SceneObject &original, CopyContext &ctx);
    void MakeLive(SceneObject &root);
    void MakeLive(const std::vector<SceneObject *> &roots);

    void RunFixedSteps(float dt);
    void RunStarts();
    /// Calls `hook` (FixedUpdate, Update, LateUpdate) on each started, enabled component of each active
    /// object, in creation order, each call guarded.
    void RunHook(void (Component::*hook)(), unsigned char which, const char *name);
    void RunRoutines();
    void RunDestruction();
    void DestroyNow(SceneObject &object);
    void RemoveFromParentList(SceneObject &object);
    template <class Fn>
    void VisitActive(Fn &&fn) const;
    template <class Fn>
    bool VisitActiveFrom(SceneObject &o, Fn &fn) const;
    void ReportFault(Component &component, const char *hook, const char *what);
    void ReportSystemFault(SceneSystem &system, const char *stage, const char *what);
    SceneObject &CopyTree(const SceneObject &original, Transform *parent, CopyContext &ctx, bool asPrototype);
    SceneObject &CopyDetached(const SceneObject &original, Transform *parent, CopyContext &ctx, bool asPrototype);

    RoutineId AddRoutine(Component &owner, Routine routine);
    void StopRoutine(Component &owner, RoutineId id);
    void StopRoutines(Component &owner);
    void QueueStart(Component &c) { m_pendingStart.push_back(Ref<Component>(c)); }

    std::vector<std::unique_ptr<SceneObject>> m_objects;  // creation order; owns every object
    // The objects with a frame hook body, in creation order: the passes walk these alone. While a pass
    // runs, newcomers wait in m_hookedLater and leavers leave a hole, so the walk's places hold.
    std::vector<SceneObject *> m_hooked;
    std::vector<SceneObject *> m_hookedLater;
    int m_hookPasses = 0;
    bool m_hookedHoles = false;
    std::uint64_t m_nextSerial = 1;
    void AddHooked(SceneObject &o);
    void RemoveHooked(SceneObject &o);
    void SettleHooked();
    static bool EarlierSerial(const SceneObject *a, const SceneObject *b);
    std::vector<Transform *> m_roots;                     // top-level objects in order
    std::vector<Transform *> m_prototypeRoots;            // templates' originals
    std::vector<std::unique_ptr<SceneObject>> m_prototypes;
    std::vector<std::unique_ptr<SceneSystem>> m_systems;
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Component>> m_startBatch;
    std::vector<RoutineEntry> m_routines;
    std::vector<SceneObject *> m_destroyQueue;
    std::vector<SceneObject *> m_destroyBatch;    // RunDestruction's, kept for its room
    std::vector<Ref<SceneObject>> m_destroyRefs;  // the same
    std::vector<SceneObject *> m_doomedScratch;   // DestroyNow's, the same
    std::vector<Ref<Component>> m_componentDestroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroy;
    RoutineId m_nextRoutineId = 1;
    double m_time = 0.0;
    double m_realTime = 0.0;
    double m_fixedAccumulator = 0.0;
    float m_timeScale = 1.0f;
    long long m_frame = 0;
};

template <class Fn>
bool Scene::VisitActiveFrom(SceneObject &o, Fn &fn) const {
    if (!o.activeInHierarchy() || o.destroyPending()) return true;
    if (!fn(o)) return false;
    for (Transform *child : o.transform().children())
        if (!VisitActiveFrom(child->gameObject(), fn)) return false;
    return true;
}

template <class Fn>
void Scene::VisitActive(Fn &&fn) const {
    for (Transform *root : m_roots)
        if (!VisitActiveFrom(root->gameObject(), fn)) return;
}

}  // namespace arena
