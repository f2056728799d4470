#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"

namespace arena {

/// Turns the spray can so that its +z points from the main camera through where the can sits: the
/// can settles on the surface under the finger, and its nozzle, set back along -z, then sprays along the
/// very line the player looks down, onto the spot the finger is over, on a floor as on a wall.
/// It turns on every held-finger message (after the can has moved) and once when the can is made.
class SprayFacing : public Component {
public:
    void OnTouchDownCall(const Finger &finger);
    void OnTouchCall(const Finger &finger);

    /// Faces the can away from the camera now; nothing without a main camera.
    void Face();

    void OnCreate() override;

    static void Describe(TypeInfo<SprayFacing> &t);
};

}  // namespace arena
