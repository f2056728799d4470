#include "items/ItemComponents.h"

#include "items/thrown/ThrowRaycast.h"
#include "items/thrown/ThrowRigidbody.h"
#include "items/thrown/ThrowingAttach.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterItemComponents() {
    ComponentRegistry::Register<ThrowRigidbody>();
    ComponentRegistry::Register<ThrowRaycast>();
    ComponentRegistry::Register<ThrowingAttach>();
}

}  // namespace arena
