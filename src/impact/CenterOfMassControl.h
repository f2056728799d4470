#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class RigidBody;

/// Gives a body a centre of mass of its own for its first `waitTimer` seconds (a thrown object that
/// should fly nose first), then puts it at the body's origin.
class CenterOfMassControl : public Component {
public:
    float waitTimer = 0.1f;  // s
    Vector3 centerOfMass;    // local
    Ref<RigidBody> rb;       // empty: the one on this object
    bool timeout = false;    // the centre is back at the origin

    void OnCreate() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<CenterOfMassControl> &t);

private:
    void Shift();
};

}  // namespace arena
