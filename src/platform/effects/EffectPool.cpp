#include "platform/effects/EffectPool.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <memory>

namespace arena {

namespace {

/// Owns the scene's shared pool; goes with the scene's systems, after every object.
class SharedEffects : public SceneSystem {
public:
    EffectPool pool{EffectPool::kSharedCapacity, true};
};

}  // namespace

void PooledEffect::Describe(TypeInfo<PooledEffect> &) {}

ARENA_DESCRIBED(PooledEffect)

EffectPool::EffectPool(int capacity, bool returns) : m_capacity(std::max(1, capacity)), m_returns(returns) {}

EffectPool::~EffectPool() {
    // Copies still alive become ordinary objects: nothing may hand them back to a pool that is gone.
    for (Shelf &shelf : m_shelves)
        for (Copy &copy : shelf.copies)
            if (PooledEffect *mark = copy.mark.Get()) mark->m_pool = nullptr;
}

EffectPool &EffectPool::Of(Scene &scene) {
    if (SharedEffects *shared = scene.GetSystem<SharedEffects>()) return shared->pool;
    return scene.AddSystem(std::make_unique<SharedEffects>()).pool;
}

bool EffectPool::PutBack(SceneObject &object) {
    PooledEffect *mark = object.GetComponent<PooledEffect>();
    if (!mark || !mark->m_pool || !mark->m_returns || object.destroyPending()) return false;
    mark->m_out = false;
    object.SetActive(false);
    return true;
}

bool EffectPool::Keeps(const SceneObject &object) {
    const PooledEffect *mark = object.GetComponent<PooledEffect>();
    return mark && mark->m_pool;
}

bool EffectPool::Alive(const Copy &copy) {
    const SceneObject *object = copy.object.Get();
    return object && !object->destroyPending() && copy.mark.Get();
}

SceneObject *EffectPool::Spawn(Scene &scene, const Template &effect, const Vector3 &position,
                               const Quaternion &rotation) {
    const SceneObject *prototype = effect.prototype();
    if (!prototype) return nullptr;
    // By index: a copy made or shown may show effects of its own (a blast's fireball), which can add
    // shelves and move this one.
    const size_t s = ShelfFor(*prototype);
    if (!m_shelves[s].poolable) return &scene.Instantiate(effect, position, rotation);

    // Copies stand in the order they were last shown, warmed ones (never shown) first. Of those put
    // away, the one shown last is taken: a warmed copy still has its first showing to pay for (its
    // particle buffers), so it waits until more are out at once than ever before.
    std::vector<Copy> &copies = m_shelves[s].copies;
    size_t index = copies.size();
    bool remake = false;
    for (size_t i = copies.size(); i-- > 0;) {
        const Copy &copy = copies[i];
        if (!Alive(copy)) {
            // Something else removed it (a sweep of the arena): a new copy takes its place.
            index = i;
            remake = true;
        } else if (!copy.mark->m_out) {
            index = i;
            remake = false;
            break;
        }
    }
    if (index == copies.size()) {
        if (static_cast<int>(copies.size()) < m_capacity) {
            Copy made = MakeCopy(scene, effect, position, rotation);
            m_shelves[s].copies.push_back(std::move(made));
            return m_shelves[s].copies.back().object.Get();
        }
        index = 0;  // all out: the one shown longest ago starts over here
    }
    if (remake) {
        Copy made = MakeCopy(scene, effect, position, rotation);
        m_shelves[s].copies[index] = std::move(made);
    } else {
        // A copy of the copy being shown, not a reference into the list the showing may move.
        Copy shown = m_shelves[s].copies[index];
        Show(shown, position, rotation);
    }
    std::vector<Copy> &after = m_shelves[s].copies;
    std::rotate(after.begin() + static_cast<std::ptrdiff_t>(index), after.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                after.end());
    return after.back().object.Get();
}

void EffectPool::Warm(Scene &scene, const Template &effect, int count) {
    const SceneObject *prototype = effect.prototype();
    if (!prototype) return;
    const size_t s = ShelfFor(*prototype);
    if (!m_shelves[s].poolable) return;
    count = std::min(count, m_capacity);
    if (static_cast<int>(m_shelves[s].copies.size()) >= count) return;
    // Made below a switched-off holder, so nothing of them starts (no sound, no shake, no blast), then
    // switched off themselves and let go of the holder.
    SceneObject &holder = scene.CreateObject("EffectPoolWarmup");
    holder.SetActive(false);
    while (static_cast<int>(m_shelves[s].copies.size()) < count) {
        Copy copy;
        SceneObject &object = scene.Instantiate(effect, Vector3::zero, Quaternion::identity, &holder.transform());
        object.SetActive(false);
        object.transform().SetParent(nullptr, true);
        copy.object = object;
        PooledEffect &mark = object.AddComponent<PooledEffect>();
        mark.m_pool = this;
        mark.m_returns = m_returns;
        copy.mark = mark;
        if (!m_returns)
            for (SelfDestruct *timer : object.GetComponentsInChildren<SelfDestruct>(true)) timer->SetEnabled(false);
        copy.timer = object.GetComponent<SelfDestruct>();
        for (ParticleSystem *particles : object.GetComponentsInChildren<ParticleSystem>(true)) particles->PrepareBuffers();
        // Put away copies come first, so they are taken before any copy that is out.
        m_shelves[s].copies.insert(m_shelves[s].copies.begin(), std::move(copy));
    }
    scene.Destroy(holder);
}

void EffectPool::Release(Scene &scene, float linger) {
    for (Shelf &shelf : m_shelves)
        for (Copy &copy : shelf.copies) {
            if (PooledEffect *mark = copy.mark.Get()) mark->m_pool = nullptr;
            if (SceneObject *object = copy.object.Get(); object && !object->destroyPending()) scene.Destroy(*object, linger);
        }
    m_shelves.clear();
}

int EffectPool::copyCount() const {
    int count = 0;
    for (const Shelf &shelf : m_shelves)
        for (const Copy &copy : shelf.copies) count += Alive(copy) ? 1 : 0;
    return count;
}

int EffectPool::idleCount() const {
    int count = 0;
    for (const Shelf &shelf : m_shelves)
        for (const Copy &copy : shelf.copies) count += Alive(copy) && !copy.mark->m_out ? 1 : 0;
    return count;
}

size_t EffectPool::ShelfFor(const SceneObject &prototype) {
    for (size_t i = 0; i < m_shelves.size(); ++i)
        if (m_shelves[i].prototype == &prototype) return i;
    Shelf &shelf = m_shelves.emplace_back();
    shelf.prototype = &prototype;
    // A timer below the root would take away a part of a copy for good; such templates get plain copies.
    if (m_returns)
        for (const SelfDestruct *timer : prototype.GetComponentsInChildren<SelfDestruct>(true))
            if (&timer->gameObject() != &prototype) shelf.poolable = false;
    shelf.copies.reserve(static_cast<size_t>(m_capacity));
    return m_shelves.size() - 1;
}

EffectPool::Copy EffectPool::MakeCopy(Scene &scene, const Template &effect, const Vector3 &position,
                                      const Quaternion &rotation) {
    Copy copy;
    SceneObject &object = scene.Instantiate(effect, position, rotation);
    copy.object = object;
    PooledEffect &mark = object.AddComponent<PooledEffect>();
    mark.m_pool = this;
    mark.m_returns = m_returns;
    mark.m_out = true;
    copy.mark = mark;
    // A weapon's pool decides when its copies go; their own timers would take them away while in use.
    if (!m_returns)
        for (SelfDestruct *timer : object.GetComponentsInChildren<SelfDestruct>(true)) timer->SetEnabled(false);
    copy.timer = object.GetComponent<SelfDestruct>();
    return copy;
}

void EffectPool::Show(Copy &copy, const Vector3 &position, const Quaternion &rotation) {
    SceneObject &object = *copy.object;
    // Off and on again: every part starts over as in a new copy (particles cleared and played, sounds
    // played from the start, a blast set off again).
    if (object.activeSelf()) object.SetActive(false);
    object.transform().SetPositionAndRotation(position, rotation);
    if (SelfDestruct *timer = copy.timer.Get(); timer && m_returns) timer->Restart();
    copy.mark->m_out = true;
    object.SetActive(true);
}

}  // namespace arena
