#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Turns its object steadily about its own up axis.
class Spinner : public Component {
public:
    float spinRate = 0.0f;  // degrees per second

    void Update() override;

    static void Describe(TypeInfo<Spinner> &t);
};

}  // namespace arena
