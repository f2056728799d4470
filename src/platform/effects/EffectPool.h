#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class EffectPool;
class Scene;
class SceneObject;
class SelfDestruct;

/// Marks the root of a copy an effect pool keeps: what would destroy the copy at the end of its effect
/// (its self-destruct timer, a blast reaching its size) hands it back instead, switched off.
class PooledEffect : public Component {
public:
    /// Whether the copy is out (showing its effect) rather than put away.
    bool out() const { return m_out; }

    static void Describe(TypeInfo<PooledEffect> &t);

private:
    friend class EffectPool;

    EffectPool *m_pool = nullptr;  // null: its pool let it go; it is an ordinary object again
    bool m_out = false;
    bool m_returns = false;        // put back at the end of its effect (else only its pool reuses it)
};

/// Copies of effect templates made once and shown again: after a few of each, effects shown over and
/// over make no new objects. Each template has a shelf of at most `capacity` copies; a new effect takes
/// a copy that was put away, else a new copy while the shelf has room, else the copy shown longest ago
/// (a storm of effects cannot grow the pool). A copy shown again is switched off and on at its new
/// place, so its particle systems, sounds and behaviours start over as a new copy's would.
///
/// A weapon's own pool (`returns` false) keeps its copies out for good: their self-destruct timers are
/// switched off and the weapon hands them all back to the scene when it goes. The scene's shared pool
/// (Of) puts a copy back when its effect ends: its self-destruct timer or its blast's end switches it
/// off instead of destroying it.
class EffectPool {
public:
    static constexpr int kDefaultCapacity = 6;  // copies per template of a weapon's own pool
    static constexpr int kSharedCapacity = 16;  // of the scene's shared pool

    explicit EffectPool(int capacity = kDefaultCapacity, bool returns = false);
    ~EffectPool();
    EffectPool(const EffectPool &) = delete;
    EffectPool &operator=(const EffectPool &) = delete;

    /// The scene's shared pool, made on first use.
    static EffectPool &Of(Scene &scene);
    /// Hands `object` back to the pool that keeps it, switched off for a later effect; false (and
    /// nothing done) when no pool keeps it, so the caller destroys it as before.
    static bool PutBack(SceneObject &object);
    /// Whether `object` is the root of a copy a pool keeps.
    static bool Keeps(const SceneObject &object);

    /// Shows `effect` at `position` turned by `rotation` on one of its copies; null for an empty
    /// template. A template a pool cannot keep (a self-destruct timer below its root) gets a plain copy.
    SceneObject *Spawn(Scene &scene, const Template &effect, const Vector3 &position, const Quaternion &rotation);
    /// Makes copies of `effect`, put away, until its shelf holds `count` (at most the capacity), so the
    /// first effects shown later make nothing new.
    void Warm(Scene &scene, const Template &effect, int count);
    /// Hands every copy back to the scene, each to go after `linger` seconds so what it shows can run out.
    void Release(Scene &scene, float linger);
    /// Live copies of all templates, out or put away.
    int copyCount() const;
    /// Live copies put away, waiting for an effect.
    int idleCount() const;
    int capacity() const { return m_capacity; }

private:
    struct Copy {
        Ref<SceneObject> object;
        Ref<PooledEffect> mark;
        Ref<SelfDestruct> timer;  // the root's, started again each time the copy is shown
    };
    struct Shelf {
        const SceneObject *prototype = nullptr;
        bool poolable = true;
        std::vector<Copy> copies;  // in the order they were last shown, the latest last
    };

    size_t ShelfFor(const SceneObject &prototype);
    Copy MakeCopy(Scene &scene, const Template &effect, const Vector3 &position, const Quaternion &rotation);
    void Show(Copy &copy, const Vector3 &position, const Quaternion &rotation);
    static bool Alive(const Copy &copy);

    int m_capacity;
    bool m_returns;
    std::vector<Shelf> m_shelves;
};

}  // namespace arena
