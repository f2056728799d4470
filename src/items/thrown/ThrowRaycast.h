#pragma once

#include "platform/core/Component.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

/// Throws copies of item templates that steer themselves: a copy near the camera turned toward what the
/// camera ray through the pointer hits. One per scene; it keeps nothing of what it threw.
class ThrowRaycast : public Component {
public:
    /// Nothing when the ray through the current pointer position hits nothing (default ray-cast layers).
    void Throw(const Template &Obj, Vector3 camOffset);

    static void Describe(TypeInfo<ThrowRaycast> &t);
};

}  // namespace arena
