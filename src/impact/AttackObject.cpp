#include "impact/AttackObject.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void AttackObject::Describe(TypeInfo<AttackObject> &t) { t.Field("damage", &AttackObject::damage); }

ARENA_DESCRIBED(AttackObject)

}  // namespace arena
