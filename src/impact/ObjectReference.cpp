#include "impact/ObjectReference.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void ObjectReference::Describe(TypeInfo<ObjectReference> &t) { t.Field("reference", &ObjectReference::reference); }

ARENA_DESCRIBED(ObjectReference)

}  // namespace arena
