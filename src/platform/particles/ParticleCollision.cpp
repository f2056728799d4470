#include "platform/particles/ParticleCollision.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void ParticleCollision::Describe(TypeInfo<ParticleCollision> &t) {
    t.Field("enabled", &ParticleCollision::enabled)
        .Field("collidesWith", &ParticleCollision::collidesWith)
        .Field("bounce", &ParticleCollision::bounce)
        .Field("lifetimeLoss", &ParticleCollision::lifetimeLoss)
        .Field("radiusScale", &ParticleCollision::radiusScale)
        .Field("sendCollisionMessages", &ParticleCollision::sendCollisionMessages);
}

ARENA_DESCRIBED(ParticleCollision)

}  // namespace arena
