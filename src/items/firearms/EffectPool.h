#pragma once

#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class AudioSource;
class ParticleSystem;
class Scene;
class SceneObject;

/// Copies of effect templates made once and shown again in turn: a weapon that fires every few frames
/// makes no new objects once it has shown each of its effects `capacity` times. A copy shown again
/// jumps to its new place and plays its particle systems and sounds from the start; copies never
/// destroy themselves (their self-destruct timers are switched off), the pool's owner hands them back.
class EffectPool {
public:
    static constexpr int kDefaultCapacity = 6;  // copies per template

    explicit EffectPool(int capacity = kDefaultCapacity);

    /// Shows `effect` at `position` turned by `rotation` on the oldest of its copies (a new copy while
    /// there are fewer than `capacity`); null for an empty template.
    SceneObject *Spawn(Scene &scene, const Template &effect, const Vector3 &position, const Quaternion &rotation);
    /// Hands every copy back to the scene, each to go after `linger` seconds so what it shows can run out.
    void Release(Scene &scene, float linger);
    /// Live copies of all templates.
    int copyCount() const;

private:
    struct Copy {
        Ref<SceneObject> object;
        std::vector<Ref<ParticleSystem>> particles;
        std::vector<Ref<AudioSource>> sounds;
    };
    struct Shelf {
        const SceneObject *prototype = nullptr;
        std::vector<Copy> copies;
        size_t next = 0;  // the copy to show next once the shelf is full
    };

    Shelf &ShelfFor(const SceneObject &prototype);
    static Copy MakeCopy(Scene &scene, const Template &effect, const Vector3 &position, const Quaternion &rotation);
    static void Replay(Copy &copy, const Vector3 &position, const Quaternion &rotation);

    int m_capacity;
    std::vector<Shelf> m_shelves;
};

}  // namespace arena
