#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterPlatformComponents() {
    // Engine components scene data may name are added here as the modules that define them arrive.
}

}  // namespace arena
