/*
 * Holds one damage number for other code to read; it has no behaviour.
 */
#include "impact/AttackObject.h"

namespace arena {

void AttackObject::Describe(TypeInfo<AttackObject> &t) { t.Field("damage", &AttackObject::damage); }

}  // namespace arena
