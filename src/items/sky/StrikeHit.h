#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace arena {

class Scene;
class SceneObject;
class StuffObject;

/// What a strike from the sky does to a body part it reaches: the dummy loses the item's damage and
/// the player gets its coins, the part is pushed by `force` (N·s) at `at` and unpinned by `unpin`, and the
/// dummy slides with it by `slide` (0: not at all). Returns false (nothing done) when `part` is no muscle
/// of the dummy.
bool StrikeBodyPart(Scene &scene, SceneObject &part, const Vector3 &at, const Vector3 &force, float unpin,
                    const StuffObject *item, float slide = 1.0f);

}  // namespace arena
