#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Transform;

/// Makes a piece of jelly wobble when it lands: each hit hard enough squashes its drawn `body` and lets
/// it spring back in a dying squash-and-stretch. Only the drawing wobbles; the collider keeps its shape.
class JellyWobble : public Component {
public:
    Ref<Transform> body;          // the drawn part, a child without colliders
    float minSpeed = 1.0f;        // m/s of impact that sets it wobbling
    float amplitude = 0.22f;      // the first squash, as a fraction of the size
    float perSpeed = 0.03f;       // extra squash per m/s of impact
    float frequency = 7.0f;       // wobbles a second
    float damping = 5.0f;         // 1/s: how fast it settles
    float wobble = 0.0f;          // the current wobble's starting size (0: still)
    float time = 0.0f;            // s since it began

    void OnEnable() override;
    void Update() override;
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<JellyWobble> &t);
};

}  // namespace arena
