/*
 * Exposes the marker's text to scene data as "reference".
 */
#include "impact/ObjectReference.h"

namespace arena {

void ObjectReference::Describe(TypeInfo<ObjectReference> &t) { t.Field("reference", &ObjectReference::reference); }

}  // namespace arena
