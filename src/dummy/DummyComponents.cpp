/*
 * Makes the dummy's behaviour types known to the component registry, one Register call per type,
 * with no other state or logic.
 */
#include "dummy/DummyComponents.h"

#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/AnimationMessage.h"
#include "dummy/AnimationTask.h"
#include "dummy/Character.h"
#include "dummy/CharacterReaction.h"
#include "dummy/RageBehaviour.h"
#include "dummy/Timer.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

// A further component type that the dummy's scene data should name needs its own line here.
void RegisterDummyComponents() {
    ComponentRegistry::Register<ActionManager>();
    ComponentRegistry::Register<ActionTask>();
    ComponentRegistry::Register<AnimationMessage>();
    ComponentRegistry::Register<AnimationTask>();
    ComponentRegistry::Register<Character>();
    ComponentRegistry::Register<CharacterReaction>();
    ComponentRegistry::Register<RageBehaviour>();
    ComponentRegistry::Register<Timer>();
}

}  // namespace arena
