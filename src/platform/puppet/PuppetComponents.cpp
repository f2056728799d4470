/*
 * Enters the five puppet component classes in the shared ComponentRegistry, one call per type; a
 * further component needs its header included and its own Register line here.
 */
#include "platform/puppet/PuppetComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/puppet/DummySkin.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/PuppetDebugKeys.h"

namespace arena {

void RegisterPuppetComponents() {
    ComponentRegistry::Register<Puppet>();
    ComponentRegistry::Register<PuppetBehaviour>();
    ComponentRegistry::Register<MuscleHitRelay>();
    ComponentRegistry::Register<PuppetDebugKeys>();
    ComponentRegistry::Register<DummySkin>();
}

}  // namespace arena
