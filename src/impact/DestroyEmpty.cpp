#include "impact/DestroyEmpty.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void DestroyEmpty::Update() {
    if (transform().childCount() == 0) scene().Destroy(gameObject());
}

void DestroyEmpty::Describe(TypeInfo<DestroyEmpty> &) {}

}  // namespace arena
