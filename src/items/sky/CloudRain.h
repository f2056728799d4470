#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Transform;

/// A rain cloud that drifts after the dummy on its own: each frame it closes frame time × followSpeed
/// of what is left of the way to the dummy's model (never more than all of it). Once made it hands the
/// player back the default item, and stays in the arena raining until something sweeps it away.
/// The hand-back waits for Start: the router is still inside its own selection while the copy is
/// being made, and would take the cloud for the item it has to remove.
class CloudRain : public Component {
public:
    float followSpeed = 1.0f;   // share of the remaining way closed per second
    Ref<Transform> puppetModel; // the object tagged "PuppetModel"

    void OnCreate() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<CloudRain> &t);
};

}  // namespace arena
