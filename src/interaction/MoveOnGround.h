#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace arena {

class SceneObject;
class StuffHandler;

/// Lets a self-managed item's live copy glide over the ground toward the point under the finger,
/// slowing as it nears it; optionally kept inside a rectangle. A ground cursor shows while the finger
/// is down. The item's gestures arrive as the router's messages; drops switch it on and off.
class MoveOnGround : public Component {
public:
    float followSpeed = 1.0f;         // smoothing rate toward the target, per second
    Ref<SceneObject> groundCursor;    // shown while the finger is down and this is enabled
    bool clampTarget = false;         // keep the target inside boundaryX/boundaryZ
    Vector2 boundaryX;                // (min, max) of the target's x
    Vector2 boundaryZ;                // (min, max) of the target's z
    Ref<StuffHandler> mStuffHandler;  // the item router, found when enabled
    Vector3 targetPos;                // current ground target

    void OnTouchDownCall(const Finger &finger);  // "OnTouchDownCall"
    void OnTouchCall(const Finger &finger);      // "OnTouchCall": aims at the ground under the finger
    void OnTouchUpCall(const Finger &finger);    // "OnTouchUpCall"

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeInfo<MoveOnGround> &t);

private:
    StuffHandler *FindRouter() const;
    void SetCursorShown(bool shown);
};

}  // namespace arena
