/*
 * Two template calls enter Animator and Animation in the ComponentRegistry, one entry per
 * component type.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<Animation>();
}

}  // namespace arena
