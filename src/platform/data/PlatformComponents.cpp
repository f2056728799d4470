#include "platform/data/ComponentRegistry.h"
#include "platform/effects/SelfDestruct.h"

namespace arena {

void RegisterPlatformComponents() {
    // Modules with several components register them in their own Register*Components().
    ComponentRegistry::Register<SelfDestruct>();
}

}  // namespace arena
