/*
 * Keeps a ring of reusable copies for each effect template and shows one on every Spawn. A ring
 * first fills with new copies from MakeCopy; once it holds m_capacity of them, Spawn goes round it
 * and Replay restarts the copy whose turn it is. The copies live in the scene and are held through
 * Ref, so one removed elsewhere is noticed and replaced. The owner has to call Release to hand
 * them back.
 */
#include "items/firearms/EffectPool.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/particles/ParticleSystem.h"

#include <algorithm>

namespace arena {

// At least one copy is kept: with a capacity of 0 a shelf would stay empty and the modulo in Spawn
// would divide by zero.
EffectPool::EffectPool(int capacity) : m_capacity(std::max(1, capacity)) {}

SceneObject *EffectPool::Spawn(Scene &scene, const Template &effect, const Vector3 &position,
                               const Quaternion &rotation) {
    const SceneObject *prototype = effect.prototype();
    if (!prototype) return nullptr;
    Shelf &shelf = ShelfFor(*prototype);
    if (static_cast<int>(shelf.copies.size()) < m_capacity) {
        shelf.copies.push_back(MakeCopy(scene, effect, position, rotation));
        return shelf.copies.back().object.Get();
    }
    // With a capacity of 6, calls 1 to 6 make copies 0 to 5 and leave next at 0; call 7 shows copy
    // 0 again, call 12 copy 5, and call 13 is back at copy 0.
    Copy &copy = shelf.copies[shelf.next];
    shelf.next = (shelf.next + 1) % shelf.copies.size();
    // Something else may have removed it (a sweep of the arena): a new one takes its place.
    if (SceneObject *object = copy.object.Get(); !object || object->destroyPending())
        copy = MakeCopy(scene, effect, position, rotation);
    else
        Replay(copy, position, rotation);
    return copy.object.Get();
}

void EffectPool::Release(Scene &scene, float linger) {
    for (Shelf &shelf : m_shelves)
        for (Copy &copy : shelf.copies)
            if (SceneObject *object = copy.object.Get(); object && !object->destroyPending()) scene.Destroy(*object, linger);
    // Dropping the shelves lets a later Spawn start with new copies instead of ones about to go.
    m_shelves.clear();
}

int EffectPool::copyCount() const {
    int count = 0;
    for (const Shelf &shelf : m_shelves)
        for (const Copy &copy : shelf.copies) count += copy.object ? 1 : 0;
    return count;
}

// Shelves are told apart by the prototype's address, so templates sharing a prototype share
// copies. The reference holds only until another shelf is added, which may move the vector's
// elements.
EffectPool::Shelf &EffectPool::ShelfFor(const SceneObject &prototype) {
    for (Shelf &shelf : m_shelves)
        if (shelf.prototype == &prototype) return shelf;
    Shelf &shelf = m_shelves.emplace_back();
    shelf.prototype = &prototype;
    shelf.copies.reserve(static_cast<size_t>(m_capacity));
    return shelf;
}

EffectPool::Copy EffectPool::MakeCopy(Scene &scene, const Template &effect, const Vector3 &position,
                                      const Quaternion &rotation) {
    Copy copy;
    SceneObject &object = scene.Instantiate(effect, position, rotation);
    copy.object = object;
    // The pool decides when a copy goes; the template's own timer would take it away while still in use.
    for (SelfDestruct *timer : object.GetComponentsInChildren<SelfDestruct>(true)) timer->SetEnabled(false);
    for (ParticleSystem *ps : object.GetComponentsInChildren<ParticleSystem>(true)) copy.particles.emplace_back(ps);
    for (AudioSource *source : object.GetComponentsInChildren<AudioSource>(true)) copy.sounds.emplace_back(source);
    return copy;
}

void EffectPool::Replay(Copy &copy, const Vector3 &position, const Quaternion &rotation) {
    // Moved first, so that particles and sounds restart at the new place.
    copy.object->transform().SetPositionAndRotation(position, rotation);
    for (const Ref<ParticleSystem> &ref : copy.particles)
        if (ParticleSystem *ps = ref.Get()) {
            // From the start, as a new copy would: systems that wait for a call stay silent.
            ps->Stop(true);
            if (ps->playOnAwake) ps->Play();
        }
    for (const Ref<AudioSource> &ref : copy.sounds)
        if (AudioSource *source = ref.Get(); source && source->clip && source->playOnAwake) {
            source->Stop();
            source->Play();
        }
}

}  // namespace arena
