#include "impact/DeactivateOnCollision.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void DeactivateOnCollision::OnCollision(const Collision &) { gameObject().SetActive(false); }

void DeactivateOnCollision::Describe(TypeInfo<DeactivateOnCollision> &) {}

}  // namespace arena
