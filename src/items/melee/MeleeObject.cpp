#include "items/melee/MeleeObject.h"

#include "dummy/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void MeleeObject::Describe(TypeInfo<MeleeObject> &t) {
    t.Field("objName", &MeleeObject::objName)
        .Field("obj", &MeleeObject::obj)
        .Field("offsetPos", &MeleeObject::offsetPos)
        .Field("graphic", &MeleeObject::graphic)
        .Field("anim", &MeleeObject::anim)
        .Field("trailTimer", &MeleeObject::trailTimer);
}

ARENA_DESCRIBED(MeleeObject)

}  // namespace arena
