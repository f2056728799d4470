#include "platform/core/SceneObject.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/TypeInfo.h"

#include <memory>

namespace arena {

// The transform is wired by hand instead of through AttachComponent, which makes it component 0
// before any other can be added. The raw pointer stays valid because the list owns the transform
// on the heap.
SceneObject::SceneObject(Scene &scene, std::string objectName) : name(std::move(objectName)), m_scene(&scene) {
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_object = this;
    t->m_type = &TypeOf<Transform>();
    m_components.push_back(std::move(t));
}

void SceneObject::NoteFrameHooks(unsigned char hooks) {
    if (!hooks || (m_frameHooks | hooks) == m_frameHooks) return;
    if (!m_frameHooks && !m_prototype) m_scene->AddHooked(*this);
    m_frameHooks |= hooks;
}

SceneObject::~SceneObject() {
    // Components go in reverse order, the transform last, so a component's destructor may still read it.
    while (!m_components.empty()) m_components.pop_back();
}

std::string SceneObject::path() const {
    std::string p = name;
    for (const Transform *t = m_transform->parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

// Under an inactive parent only the object's own flag changes here. No hook runs until the parent
// becomes active and the walk down from it reads this flag.
void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActivity();
}

Component &SceneObject::AddComponent(const TypeDescriptor &type) {
    auto c = type.create();
    Component &ref = *c;
    AttachComponent(std::move(c), type);
    return ref;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c, const TypeDescriptor &type) {
    Component &ref = *c;
    ARENA_ASSERT(!ref.m_object, "a component is attached to one object, once");
    ref.m_object = this;
    ref.m_type = &type;
    NoteFrameHooks(type.frameHooks);
    m_components.push_back(std::move(c));
    if (!m_activeInHierarchy) return;  // OnCreate waits until the object first becomes active
    ref.m_created = true;
    m_scene->Guard(ref, "OnCreate", [&] { ref.OnCreate(); });
    if (ref.m_enabled && !ref.m_enabledCalled && m_activeInHierarchy) {
        ref.m_enabledCalled = true;
        m_scene->Guard(ref, "OnEnable", [&] { ref.OnEnable(); });
        m_scene->QueueStart(ref);
    }
}

Component *SceneObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto &c : m_components)
        if (!c->m_destroyPending && c->typeName() == typeName) return c.get();
    // A base type's name finds a derived component too.
    for (const auto &c : m_components) {
        if (c->m_destroyPending) continue;
        if (const TypeDescriptor *t = ComponentRegistry::Find(typeName); t && t->isInstance && t->isInstance(*c))
            return c.get();
    }
    return nullptr;
}

// Works top down, since each child reads the flag its parent has just been given. Only objects
// whose flag flips are recorded: switching off P with an active child C and an already inactive
// child D records P and C, not D.
void SceneObject::CollectActivityChanges(std::vector<SceneObject *> &changed) {
    const Transform *p = m_transform->parent();
    const bool nowActive = m_live && !m_prototype && !m_destroyPending && m_activeSelf &&
                           (!p || p->gameObject().m_activeInHierarchy);
    if (nowActive != m_activeInHierarchy) {
        m_activeInHierarchy = nowActive;
        changed.push_back(this);
    }
    for (Transform *child : m_transform->children()) child->gameObject().CollectActivityChanges(changed);
}

void SceneObject::FireActivityHooks() {
    const bool nowActive = m_activeInHierarchy;
    // Index loop: a hook may add components; and it may flip the object again, so re-check.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component &c = *m_components[i];
        // If a hook flips the object back, the remaining components are skipped here, because the
        // nested refresh has already walked them with the newer state.
        if (c.m_destroyPending || m_activeInHierarchy != nowActive) continue;
        if (nowActive) {
            if (!c.m_created) {
                c.m_created = true;
                m_scene->Guard(c, "OnCreate", [&] { c.OnCreate(); });
            }
            if (c.m_enabled && !c.m_enabledCalled && m_activeInHierarchy) {
                c.m_enabledCalled = true;
                m_scene->Guard(c, "OnEnable", [&] { c.OnEnable(); });
                // A component that has already started is not queued again, so switching an object
                // off and on repeats OnEnable but not the start.
                if (!c.m_started) m_scene->QueueStart(c);
            }
        } else {
            if (c.m_enabledCalled) {
                c.m_enabledCalled = false;
                m_scene->Guard(c, "OnDisable", [&] { c.OnDisable(); });
            }
            // Outside the check above, so routines of a disabled component end too when its object
            // goes inactive.
            m_scene->StopRoutines(c);
        }
    }
}

namespace {

/// The lists one activity change works with, kept between changes: pooled objects switched on and off
/// in steady play must not allocate. A hook may switch other objects, so each nesting level has its own.
struct ActivityLists {
    std::vector<SceneObject *> changed;
    std::vector<Ref<SceneObject>> refs;
};

std::vector<std::unique_ptr<ActivityLists>> &ActivityListPool() {
    static std::vector<std::unique_ptr<ActivityLists>> pool;
    return pool;
}

size_t g_activityDepth = 0;

/// The lists of the current nesting level for as long as it lasts.
class ActivityScope {
public:
    ActivityScope() {
        auto &pool = ActivityListPool();
        if (pool.size() <= g_activityDepth) pool.push_back(std::make_unique<ActivityLists>());
        m_lists = pool[g_activityDepth++].get();
        m_lists->changed.clear();
        m_lists->refs.clear();
    }
    ~ActivityScope() {
        m_lists->changed.clear();
        m_lists->refs.clear();
        --g_activityDepth;
    }
    ActivityScope(const ActivityScope &) = delete;
    ActivityScope &operator=(const ActivityScope &) = delete;
    ActivityLists &lists() { return *m_lists; }

private:
    ActivityLists *m_lists;
};

void FireHooksWith(const std::vector<SceneObject *> &changed, std::vector<Ref<SceneObject>> &refs,
                   void (*fire)(SceneObject &)) {
    refs.assign(changed.begin(), changed.end());
    for (auto &r : refs)
        if (SceneObject *o = r.Get()) fire(*o);
}

}  // namespace

void SceneObject::RefreshActivity() {
    ActivityScope scope;
    CollectActivityChanges(scope.lists().changed);
    FireHooksWith(scope.lists().changed, scope.lists().refs, [](SceneObject &o) { o.FireActivityHooks(); });
}

void SceneObject::FireHooks(const std::vector<SceneObject *> &changed) {
    ActivityScope scope;
    FireHooksWith(changed, scope.lists().refs, [](SceneObject &o) { o.FireActivityHooks(); });
}

void SceneObject::Deliver(std::string_view message, const std::type_info *argType, const void *arg) {
    if (!m_activeInHierarchy || m_destroyPending) return;
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component &c = *m_components[i];
        if (c.m_destroyPending) continue;
        const MessageInfo *m = c.type().FindMessage(message);
        if (!m) continue;
        // Types must match exactly, with no conversion: sending an int to a handler that expects a
        // float is logged and skipped. A handler without a parameter accepts any message of its
        // name and the argument is dropped.
        if (m->arg && (!argType || *m->arg != *argType)) {
            Log::ErrorOnce(c.DescribeForLog() + "|msg|" + std::string(message),
                           c.DescribeForLog() + ": message \"" + std::string(message) + "\" expects " +
                               DemangledTypeName(*m->arg) + ", got " +
                               (argType ? DemangledTypeName(*argType) : std::string("no argument")));
            continue;
        }
        m_scene->Guard(c, m->name.c_str(), [&] { m->call(c, m->arg ? arg : nullptr); });
    }
}

void SceneObject::Broadcast(std::string_view message, const std::type_info *argType, const void *arg) {
    if (!m_activeInHierarchy || m_destroyPending) return;
    Deliver(message, argType, arg);
    const auto &children = m_transform->children();
    // Inactive children return at their own check above, which cuts off their whole branch.
    for (size_t i = 0; i < children.size(); ++i) children[i]->gameObject().Broadcast(message, argType, arg);
}

}  // namespace arena
