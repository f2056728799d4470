#include "platform/core/Scene.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Template.h"
#include "platform/data/TypeDescriptor.h"

#include <algorithm>
#include <typeinfo>

namespace arena {

// Routines started before the first Tick read the clock: it must say "the start of this scene",
// not wherever the previous scene left it.
Scene::Scene() { Time::Reset(); }

Scene::~Scene() {
    // Objects go before the systems: a component's OnDestroy may still talk to physics or audio.
    for (auto &o : m_objects)
        if (o) o->m_destroyPending = true;
    while (!m_roots.empty()) DestroyNow(m_roots.back()->gameObject());
    m_hooked.clear();
    m_hookedLater.clear();
    m_objects.clear();
    m_routines.clear();
    m_prototypeRoots.clear();
    m_prototypes.clear();
    m_systems.clear();
}

// ---- objects --------------------------------------------------------------------------------------

SceneObject &Scene::CreateDormant(std::string name, Transform *parent) {
    ARENA_ASSERT(!parent || !parent->gameObject().m_prototype, "a template's original holds only prototypes");
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject &ref = *obj;
    ref.m_serial = m_nextSerial++;
    m_objects.push_back(std::move(obj));
    ref.m_transform->m_parent = parent;
    if (parent)
        parent->m_children.push_back(ref.m_transform);
    else
        m_roots.push_back(ref.m_transform);
    return ref;
}

SceneObject &Scene::CreatePrototype(std::string name, Transform *parent) {
    ARENA_ASSERT(!parent || parent->gameObject().m_prototype, "a prototype hangs only under a prototype");
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject &ref = *obj;
    ref.m_prototype = true;
    m_prototypes.push_back(std::move(obj));
    ref.m_transform->m_parent = parent;
    if (parent)
        parent->m_children.push_back(ref.m_transform);
    else
        m_prototypeRoots.push_back(ref.m_transform);
    return ref;
}

void Scene::MakeLive(SceneObject &root) { MakeLive(std::vector<SceneObject *>{&root}); }

void Scene::MakeLive(const std::vector<SceneObject *> &roots) {
    struct Walk {
        static void Set(SceneObject &o) {
            o.m_live = true;
            for (Transform *c : o.transform().children()) Set(c->gameObject());
        }
    };
    std::vector<SceneObject *> changed;
    for (SceneObject *r : roots) {
        ARENA_ASSERT(!r->m_prototype, "a template's original never goes live");
        Walk::Set(*r);
        r->CollectActivityChanges(changed);
    }
    SceneObject::FireHooks(changed);
}

SceneObject &Scene::CreateObject(std::string name, Transform *parent) {
    SceneObject &o = CreateDormant(std::move(name), parent);
    MakeLive(o);
    return o;
}

SceneObject &Scene::CopyTree(const SceneObject &original, Transform *parent, CopyContext &ctx, bool asPrototype) {
    SceneObject &copy = asPrototype ? CreatePrototype(original.name, parent) : CreateDormant(original.name, parent);
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.m_activeSelf = original.m_activeSelf;
    const Transform &ot = original.transform();
    copy.m_transform->m_localPosition = ot.m_localPosition;
    copy.m_transform->m_localRotation = ot.m_localRotation;
    copy.m_transform->m_localScale = ot.m_localScale;
    ctx.remap[&original] = &copy;
    ctx.remap[&ot] = copy.m_transform;
    for (size_t i = 1; i < original.m_components.size(); ++i) {
        const Component &oc = *original.m_components[i];
        if (oc.m_destroyPending) continue;
        auto c = oc.type().create();
        c->m_object = &copy;
        c->m_type = &oc.type();
        copy.NoteFrameHooks(oc.type().frameHooks);
        c->m_enabled = oc.m_enabled;
        ctx.remap[&oc] = c.get();
        copy.m_components.push_back(std::move(c));
    }
    for (Transform *child : ot.children())
        if (!child->gameObject().m_destroyPending) CopyTree(child->gameObject(), copy.m_transform, ctx, asPrototype);
    return copy;
}

SceneObject &Scene::CopyDetached(const SceneObject &original, Transform *parent, CopyContext &ctx, bool asPrototype) {
    // Built as a root and attached afterwards: `parent` may lie inside the original tree, and a copy
    // placed there before the walk would be walked (and copied) too.
    SceneObject &copy = CopyTree(original, nullptr, ctx, asPrototype);
    if (parent) copy.m_transform->SetParent(parent, false);
    return copy;
}

// Must run after CopyTree has covered the whole tree: each field copier is given ctx, and by then
// it also holds objects that come later in the walk. A component left out by CopyTree has no entry
// and is skipped.
static void CopyFields(const SceneObject &original, CopyContext &ctx) {
    for (size_t i = 1; i < original.components().size(); ++i) {
        const Component &oc = *original.components()[i];
        auto it = ctx.remap.find(&oc);
        if (it == ctx.remap.end()) continue;
        auto *dst = static_cast<Component *>(it->second);
        for (const FieldInfo &f : oc.type().fields) f.copy(dst, &oc, ctx);
    }
    for (Transform *child : original.transform().children())
        if (!child->gameObject().destroyPending()) CopyFields(child->gameObject(), ctx);
}

// The name, position and rotation are set before MakeLive, so the hooks it fires see the finished
// copy. They are set after attaching to the parent, so attaching cannot disturb them.
SceneObject &Scene::Instantiate(const SceneObject &original, const Vector3 &position, const Quaternion &rotation,
                                Transform *parent) {
    CopyContext ctx;
    SceneObject &copy = CopyDetached(original, parent, ctx, false);
    CopyFields(original, ctx);
    copy.name = original.name + "(Clone)";
    copy.m_transform->SetPosition(position);
    copy.m_transform->SetRotation(rotation);
    MakeLive(copy);
    return copy;
}

SceneObject &Scene::Instantiate(const SceneObject &original, Transform *parent) {
    CopyContext ctx;
    SceneObject &copy = CopyDetached(original, parent, ctx, false);
    CopyFields(original, ctx);
    copy.name = original.name + "(Clone)";
    MakeLive(copy);
    return copy;
}

// Repeats the field pass over a tree that was already copied, with whatever ctx.remap holds by
// now. This lets a caller copy several trees into one ctx first and then run the fields again with
// all of them known.
void Scene::CopyFieldsAgain(const SceneObject &original, CopyContext &ctx) { CopyFields(original, ctx); }

// Leaves the copy dormant: the caller decides when to call MakeLive, and keeps ctx for a later
// CopyFieldsAgain.
SceneObject &Scene::CopyDormant(const SceneObject &original, Transform *parent, bool asPrototype, CopyContext &ctx) {
    SceneObject &copy = CopyDetached(original, parent, ctx, asPrototype);
    CopyFields(original, ctx);
    return copy;
}

SceneObject &Scene::Instantiate(const Template &tmpl, const Vector3 &position, const Quaternion &rotation,
                                Transform *parent) {
    SceneObject *proto = tmpl.prototype();
    if (!proto) throw MissingReference("the template \"" + tmpl.name + "\" is not loaded");
    return Instantiate(*proto, position, rotation, parent);
}

SceneObject &Scene::Instantiate(const Template &tmpl, Transform *parent) {
    SceneObject *proto = tmpl.prototype();
    if (!proto) throw MissingReference("the template \"" + tmpl.name + "\" is not loaded");
    return Instantiate(*proto, parent);
}

// With a delay, only a weak Ref and a due time are stored: at time 2.0 a delay of 0.5 is due at
// 2.5. Nothing is marked until then, and if the object dies earlier the entry just reads as empty.
// Without a delay, the whole tree is marked now and freed by RunDestruction.
void Scene::Destroy(SceneObject &object, float delay) {
    if (object.m_prototype) return;  // templates' originals live as long as the scene
    if (delay > 0.0f) {
        m_delayedDestroy.push_back({Ref<SceneObject>(object), m_time + delay});
        return;
    }
    if (object.m_destroyPending) return;
    // Every marked object is queued, not just the top: a child moved out of the tree before the
    // end of the frame must still go, not linger marked, unseen and never destroyed.
    struct Mark {
        static void Set(SceneObject &o, std::vector<SceneObject *> &queue) {
            o.m_destroyPending = true;
            queue.push_back(&o);
            for (Transform *c : o.transform().children()) Set(c->gameObject(), queue);
        }
    };
    Mark::Set(object, m_destroyQueue);
}

void Scene::Destroy(Component &component) {
    // An object cannot exist without its Transform, so destroying that component destroys the
    // object.
    if (&component == component.m_object->m_transform) {
        Destroy(component.gameObject());
        return;
    }
    if (component.m_destroyPending) return;
    component.m_destroyPending = true;
    m_componentDestroyQueue.push_back(Ref<Component>(component));
}

void Scene::RemoveFromParentList(SceneObject &object) {
    auto &list = object.m_transform->SiblingList();
    list.erase(std::remove(list.begin(), list.end(), object.m_transform), list.end());
    object.m_transform->m_parent = nullptr;
    object.m_transform->MarkStale();
}

void Scene::DestroyNow(SceneObject &object) {
    struct Hooks {
        static void Run(Scene &s, SceneObject &o) {
            o.m_destroyPending = true;
            for (size_t i = 0; i < o.m_components.size(); ++i) {
                Component &c = *o.m_components[i];
                if (c.m_enabledCalled) {
                    c.m_enabledCalled = false;
                    s.Guard(c, "OnDisable", [&] { c.OnDisable(); });
                }
                if (c.m_created) s.Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
                s.StopRoutines(c);
            }
            o.m_activeInHierarchy = false;
            for (size_t i = 0; i < o.transform().children().size(); ++i)
                Run(s, o.transform().children()[i]->gameObject());
            s.ForEachSystem("OnObjectDestroyed", [&](SceneSystem &sys) { sys.OnObjectDestroyed(s, o); });
        }
        static void Collect(SceneObject &o, std::vector<SceneObject *> &out) {
            out.push_back(&o);
            for (Transform *c : o.transform().children()) Collect(c->gameObject(), out);
        }
    };
    Hooks::Run(*this, object);
    RemoveFromParentList(object);
    // The scene's own list, kept between calls: an effect going at the end of its life costs no allocation.
    std::vector<SceneObject *> doomed;
    doomed.swap(m_doomedScratch);
    Hooks::Collect(object, doomed);
    for (SceneObject *d : doomed) {
        if (d->m_frameHooks) RemoveHooked(*d);
        auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto &p) { return p.get() == d; });
        if (it != m_objects.end()) it->reset();
    }
    std::erase_if(m_objects, [](const auto &p) { return !p; });
    doomed.clear();
    m_doomedScratch.swap(doomed);
}

void Scene::RunDestruction() {
    if (!m_delayedDestroy.empty()) {
        for (size_t i = 0; i < m_delayedDestroy.size(); ++i) {
            DelayedDestroy &d = m_delayedDestroy[i];
            if (!d.object) continue;
            if (m_time + 1e-6 >= d.at) {
                SceneObject &o = *d.object;
                d.object.Reset();
                Destroy(o);
            }
        }
        std::erase_if(m_delayedDestroy, [](const DelayedDestroy &d) { return !d.object; });
    }
    while (!m_componentDestroyQueue.empty() || !m_destroyQueue.empty()) {
        while (!m_componentDestroyQueue.empty()) {
            Ref<Component> ref = m_componentDestroyQueue.back();
            m_componentDestroyQueue.pop_back();
            Component *c = ref.Get();
            if (!c) continue;
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                Guard(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->m_created) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            StopRoutines(*c);
            auto &list = c->m_object->m_components;
            std::erase_if(list, [&](const auto &p) { return p.get() == c; });
        }
        if (!m_destroyQueue.empty()) {
            // Both lists keep their room from frame to frame (the queue takes the batch's, and back).
            m_destroyBatch.swap(m_destroyQueue);
            // An object queued twice, or queued after its parent, has already gone with the parent.
            m_destroyRefs.assign(m_destroyBatch.begin(), m_destroyBatch.end());
            m_destroyBatch.clear();
            for (auto &r : m_destroyRefs)
                if (SceneObject *o = r.Get()) DestroyNow(*o);
            m_destroyRefs.clear();
        }
    }
}

int Scene::objectCount() const { return static_cast<int>(m_objects.size()); }

// ---- lookups --------------------------------------------------------------------------------------

SceneObject *Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // An empty path, or one made of slashes alone, finds nothing.
    if (path.empty()) return nullptr;
    // "Managers/Audio" splits into "Managers" and "Audio". Without a slash the whole path is the
    // first name and the rest is empty, so the named object itself is the result.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);

    auto resolve = [&](SceneObject &start) -> SceneObject * {
        if (rest.empty()) return &start;
        Transform *t = start.transform().Find(rest);
        if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
        return &t->gameObject();
    };
    // Roots first, so "Managers/Audio" means the top-level Managers when there is one.
    for (Transform *r : m_roots) {
        // A root with the right name but without the rest of the path does not end the search; the
        // next one is tried.
        SceneObject &o = r->gameObject();
        if (o.activeInHierarchy() && !o.destroyPending() && o.name == first)
            if (SceneObject *hit = resolve(o)) return hit;
    }
    SceneObject *found = nullptr;
    VisitActive([&](SceneObject &o) {
        // Roots were tried above, so only objects with a parent count here. A leading slash was
        // stripped, so "/Player" can match a nested Player too.
        if (o.name == first && o.transform().parent())
            if (SceneObject *hit = resolve(o)) found = hit;
        return found == nullptr;
    });
    return found;
}

SceneObject *Scene::FindWithTag(std::string_view tag) const {
    SceneObject *found = nullptr;
    VisitActive([&](SceneObject &o) {
        if (o.tag == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject *> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject *> out;
    VisitActive([&](SceneObject &o) {
        if (o.tag == tag) out.push_back(&o);
        return true;
    });
    return out;
}

// ---- faults ---------------------------------------------------------------------------------------

void Scene::ReportFault(Component &component, const char *hook, const char *what) {
    // The key joins place, hook and message: the same fault in every Update is logged once, while
    // a different message from that hook still gets through.
    const std::string where = component.DescribeForLog();
    Log::ErrorOnce(where + "|" + hook + "|" + what, where + "." + hook + ": " + what);
}

void Scene::ReportSystemFault(SceneSystem &system, const char *stage, const char *what) {
    const std::string name = DemangledTypeName(typeid(system));
    Log::ErrorOnce("system|" + name + "|" + stage + "|" + what, name + "." + stage + ": " + what);
}

// ---- routines -------------------------------------------------------------------------------------

RoutineId Scene::AddRoutine(Component &owner, Routine routine) {
    ARENA_ASSERT(routine.Valid(), "StartRoutine passes on only a routine that holds a coroutine");
    const RoutineId id = m_nextRoutineId++;
    m_routines.push_back({std::move(routine), &owner, id, false, true});
    const size_t index = m_routines.size() - 1;
    std::exception_ptr error = m_routines[index].routine.Resume();
    RoutineEntry &e = m_routines[index];
    e.running = false;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &ex) {
            ReportFault(owner, "routine", ex.what());
        }
        e.dead = true;
    }
    if (e.routine.Done()) e.dead = true;
    return e.dead ? 0 : id;
}

void Scene::StopRoutine(Component &owner, RoutineId id) {
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineEntry &e = m_routines[i];
        // The id counts only together with its owner: a component cannot stop another one's
        // routine, and a dead entry is ignored.
        if (e.owner != &owner || e.id != id || e.dead) continue;
        e.dead = true;
        if (!e.running) e.routine.Reset();
    }
}

void Scene::StopRoutines(Component &owner) {
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineEntry &e = m_routines[i];
        if (e.owner != &owner || e.dead) continue;
        e.dead = true;
        // A routine that stops itself (or one that started the routine now stopping it) finishes its
        // current step; its frame goes at the next cleanup.
        if (!e.running) e.routine.Reset();
    }
}

void Scene::RunRoutines() {
    // Routines started during this pass lie beyond n. They already ran their first step in
    // AddRoutine and are next looked at in the following frame.
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (m_routines[i].dead) continue;
        Component *owner = m_routines[i].owner;
        // A WaitUntil condition is component code too: a fault in it ends that routine, not the frame.
        bool ready = false;
        // Set before Ready as well, because a WaitUntil predicate lives in the coroutine's
        // promise: if it stops its own routine, the frame must outlast the call.
        m_routines[i].running = true;
        try {
            ready = m_routines[i].routine.Ready(m_frame, m_time);
        } catch (const std::exception &ex) {
            ReportFault(*owner, "routine", ex.what());
            m_routines[i].dead = true;
        }
        // The predicate may have stopped the routine even though it returned true.
        if (m_routines[i].dead || !ready) {
            m_routines[i].running = false;
            continue;
        }
        std::exception_ptr error = m_routines[i].routine.Resume();
        m_routines[i].running = false;
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &ex) {
                ReportFault(*owner, "routine", ex.what());
            }
            m_routines[i].dead = true;
        }
        if (m_routines[i].routine.Done()) m_routines[i].dead = true;
    }
    // Dead entries are removed only after the loop, so the indices above stay valid; this also
    // destroys the frames of routines that stopped themselves.
    std::erase_if(m_routines, [](const RoutineEntry &e) { return e.dead; });
}

// ---- the frame ------------------------------------------------------------------------------------

void Scene::RunFixedSteps(float dt) {
    m_fixedAccumulator += dt;
    int steps = 0;
    while (m_fixedAccumulator + 1e-9 >= kFixedStep && steps < kMaxStepsPerFrame) {
        m_fixedAccumulator -= kFixedStep;
        ++steps;
        RunHook(&Component::FixedUpdate, kHookFixedUpdate, "FixedUpdate");
        ForEachSystem("OnFixedStep", [&](SceneSystem &sys) { sys.OnFixedStep(*this, kFixedStep); });
        ForEachSystem("OnAfterFixedStep", [&](SceneSystem &sys) { sys.OnAfterFixedStep(*this); });
    }
    // A long stall does not make the world race to catch up.
    if (steps == kMaxStepsPerFrame && m_fixedAccumulator > kFixedStep) m_fixedAccumulator = 0.0;
}

// A Start may make further components ready, so the queue is swapped out and worked off in rounds.
// After eight rounds the remainder waits for the next frame, so a chain of Starts that keeps
// creating more cannot hang this one.
void Scene::RunStarts() {
    for (int round = 0; round < 8 && !m_pendingStart.empty(); ++round) {
        m_startBatch.swap(m_pendingStart);
        for (size_t i = 0; i < m_startBatch.size(); ++i) {
            Component *c = m_startBatch[i].Get();
            if (!c || c->m_started || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
            // Set before the call, so Start is not repeated even if it fails or the component is
            // queued twice.
            c->m_started = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
        m_startBatch.clear();
    }
}

bool Scene::EarlierSerial(const SceneObject *a, const SceneObject *b) { return a->m_serial < b->m_serial; }

void Scene::AddHooked(SceneObject &o) {
    if (m_hookPasses > 0) {
        m_hookedLater.push_back(&o);
        return;
    }
    if (m_hooked.empty() || m_hooked.back()->m_serial < o.m_serial)
        m_hooked.push_back(&o);  // the usual case: the newest object
    else
        m_hooked.insert(std::upper_bound(m_hooked.begin(), m_hooked.end(), &o, EarlierSerial), &o);
}

void Scene::RemoveHooked(SceneObject &o) {
    std::erase(m_hookedLater, &o);
    // Holes left by a pass under way break the order a binary search needs.
    auto it = m_hookedHoles ? std::find(m_hooked.begin(), m_hooked.end(), &o)
                            : std::lower_bound(m_hooked.begin(), m_hooked.end(), &o, EarlierSerial);
    if (it == m_hooked.end() || *it != &o) return;
    if (m_hookPasses > 0) {
        *it = nullptr;
        m_hookedHoles = true;
    } else {
        m_hooked.erase(it);
    }
}

void Scene::SettleHooked() {
    if (m_hookedHoles) {
        std::erase(m_hooked, nullptr);
        m_hookedHoles = false;
    }
    for (SceneObject *o : m_hookedLater) AddHooked(*o);
    m_hookedLater.clear();
}

void Scene::RunHook(void (Component::*hook)(), unsigned char which, const char *name) {
    // Counts taken up front: whatever a hook creates is not started yet and waits for the next pass.
    ++m_hookPasses;
    const size_t n = m_hooked.size();
    for (size_t i = 0; i < n; ++i) {
        SceneObject *po = m_hooked[i];
        if (!po) continue;
        SceneObject &o = *po;
        if (!(o.m_frameHooks & which) || !o.m_activeInHierarchy || o.m_destroyPending) continue;
        const size_t cn = o.m_components.size();
        for (size_t j = 1; j < cn; ++j) {  // 0 is the Transform, which has no hooks
            Component &c = *o.m_components[j];
            if ((c.m_type->frameHooks & which) && c.m_enabled && c.m_started && !c.m_destroyPending && o.m_activeInHierarchy)
                Guard(c, name, [&] { (c.*hook)(); });
        }
    }
    if (--m_hookPasses == 0) SettleHooked();
}

void Scene::SetTimeScale(float scale) {
    // NaN and negatives would run the world backwards or stall it for good; neither is slow motion.
    m_timeScale = scale > 0.0f ? (scale < 1.0f ? scale : 1.0f) : 0.0f;
}

void Scene::Tick(float realDt) {
    const float dt = realDt * m_timeScale;
    ++m_frame;
    m_time += dt;
    m_realTime += realDt;
    Time::deltaTime = dt;
    Time::unscaledDeltaTime = realDt;
    Time::timeScale = m_timeScale;
    Time::timeAsDouble = m_time;
    Time::time = static_cast<float>(m_time);
    Time::frameCount = m_frame;
    Time::fixedDeltaTime = kFixedStep;

    ForEachSystem("OnInput", [&](SceneSystem &sys) { sys.OnInput(*this); });
    RunFixedSteps(dt);
    RunStarts();
    RunHook(&Component::Update, kHookUpdate, "Update");
    RunRoutines();
    ForEachSystem("OnTweens", [&](SceneSystem &sys) { sys.OnTweens(*this, dt); });
    ForEachSystem("OnAnimation", [&](SceneSystem &sys) { sys.OnAnimation(*this, dt); });
    RunHook(&Component::LateUpdate, kHookLateUpdate, "LateUpdate");
    ForEachSystem("OnParticles", [&](SceneSystem &sys) { sys.OnParticles(*this, dt); });
    RunDestruction();
    ForEachSystem("OnEndOfFrame", [&](SceneSystem &sys) { sys.OnEndOfFrame(*this); });
}

}  // namespace arena
