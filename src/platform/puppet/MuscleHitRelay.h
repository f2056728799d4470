#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class Puppet;

/// On each muscle's object: where hits on the dummy's body come in (guns, melee, particles call Hit;
/// scripts reach it as a method), and what passes the muscle's new contacts on to its puppet.
class MuscleHitRelay : public Component {
public:
    Ref<Puppet> puppet;  // filled in by the puppet
    int index = -1;      // the muscle's place in Puppet::muscles; filled in by the puppet

    /// Pushes the muscle with the impulse `force` (N·s, world) at `position` and unpins it by `unpin`.
    void Hit(float unpin, Vector3 force, Vector3 position);

    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<MuscleHitRelay> &t);
};

}  // namespace arena
