#include "dummy/DummyComponents.h"

#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/AnimationTask.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterDummyComponents() {
    ComponentRegistry::Register<ActionManager>();
    ComponentRegistry::Register<ActionTask>();
    ComponentRegistry::Register<AnimationTask>();
    ComponentRegistry::Register<Character>();
    ComponentRegistry::Register<Timer>();
}

}  // namespace arena
