#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Deactivates its object `timer` seconds after each time it is enabled: pooled and short-lived pieces
/// put themselves away.
class DisableTimer : public Component {
public:
    float timer = 12.0f;    // s from enabling to deactivation
    float currTime = 0.0f;  // s left

    /// Starts the whole countdown again.
    void ReseTimer();

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeInfo<DisableTimer> &t);
};

}  // namespace arena
