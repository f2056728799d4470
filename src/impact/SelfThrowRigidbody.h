#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Sends its body off along its forward axis at `force` m/s when it starts.
class SelfThrowRigidbody : public Component {
public:
    float force = 1.0f;  // m/s added along forward, whatever the mass

    void Start() override;

    static void Describe(TypeInfo<SelfThrowRigidbody> &t);
};

}  // namespace arena
