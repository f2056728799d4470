#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

namespace arena {

class StuffHandler;
class Transform;

/// A ball on an elastic: the item follows the finger on the item plane, and its tail is stretched each
/// frame from the item to the ball that trails it on its own physics.
class ElasticBall : public Component {
public:
    static constexpr float kWaitAside = 1.2f;  // m to the side of the view's middle where it waits
    Ref<Transform> ball;
    Ref<Transform> tail;
    Ref<Transform> rootBone;
    Ref<Transform> endBone;
    Ref<StuffHandler> mStuffHandler;
    Vector3 initBallLocPos;  // carried by the template

    void OnTouchCall(const Finger &finger);

    void OnCreate() override;
    void Update() override;

    static void Describe(TypeInfo<ElasticBall> &t);
};

}  // namespace arena
