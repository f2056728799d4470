#include "platform/data/ComponentRegistry.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/services/HostVideoScreen.h"

namespace arena {

void RegisterPlatformComponents() {
    // Modules with several components register them in their own Register*Components().
    ComponentRegistry::Register<SelfDestruct>();
    ComponentRegistry::Register<HostVideoScreen>();
}

}  // namespace arena
