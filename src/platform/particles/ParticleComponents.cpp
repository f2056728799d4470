/*
 * Makes ParticleSystem known to the ComponentRegistry, the one component type registered here.
 */
#include "platform/particles/ParticleComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/particles/ParticleSystem.h"

namespace arena {

void RegisterParticleComponents() { ComponentRegistry::Register<ParticleSystem>(); }

}  // namespace arena
