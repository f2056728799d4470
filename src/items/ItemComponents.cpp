#include "items/ItemComponents.h"

#include "items/drops/DropRocks.h"
#include "items/drops/Pianoforte.h"
#include "items/firearms/ShotRaycast.h"
#include "items/melee/MeleeShoot.h"
#include "items/melee/Nunchaku.h"
#include "items/melee/SlapMachine.h"
#include "items/thrown/BreakOnImpact.h"
#include "items/thrown/ImpactCameraShake.h"
#include "items/thrown/ThrowRaycast.h"
#include "items/thrown/ThrowRigidbody.h"
#include "items/thrown/ThrowingAttach.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterItemComponents() {
    ComponentRegistry::Register<ThrowRigidbody>();
    ComponentRegistry::Register<ThrowRaycast>();
    ComponentRegistry::Register<ThrowingAttach>();
    ComponentRegistry::Register<ImpactCameraShake>();
    ComponentRegistry::Register<BreakOnImpact>();
    ComponentRegistry::Register<ShotRaycast>();
    ComponentRegistry::Register<MeleeShoot>();
    ComponentRegistry::Register<Nunchaku>();
    ComponentRegistry::Register<SlapMachine>();
    ComponentRegistry::Register<DropRocks>();
    ComponentRegistry::Register<Pianoforte>();
}

}  // namespace arena
