#include "platform/puppet/MuscleHitRelay.h"

#include "platform/data/TypeInfo.h"
#include "platform/puppet/Puppet.h"

namespace arena {

void MuscleHitRelay::Describe(TypeInfo<MuscleHitRelay> &t) {
    t.Field("puppet", &MuscleHitRelay::puppet).Field("index", &MuscleHitRelay::index).Method("Hit", &MuscleHitRelay::Hit);
}

void MuscleHitRelay::Hit(float unpin, Vector3 force, Vector3 position) {
    if (Puppet *p = puppet.Get()) p->Hit(index, unpin, force, position);
}

void MuscleHitRelay::OnCollision(const Collision &collision) {
    if (Puppet *p = puppet.Get()) p->OnMuscleCollision(index, collision);
}

ARENA_DESCRIBED(MuscleHitRelay)

}  // namespace arena
