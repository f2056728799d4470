#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class SceneObject;
class Transform;

/// Carries its object in a straight line to a point, or after a transform, at a set speed; on arrival
/// it tells `objMsg` ("ObjectOnTarget" with this object, a `SceneObject *`), can leave an effect behind
/// and can remove itself. The dummy's thrown objects and the wardrobe's camera move with it.
class MoveObject : public Component {
public:
    float speed = 1.0f;               // units per second
    float stopDistance = 0.0f;        // units: this close counts as arrived
    Vector3 targetPos;                // where it travels to
    Ref<Transform> targetTransform;   // while set, its position replaces targetPos every frame
    Ref<SceneObject> objMsg;          // told "ObjectOnTarget" on arrival; callers set it before a throw
    bool destroyOnTarget = false;
    bool particlesOnTarget = false;
    Template destroyParticles;        // arrival effect, made at the object's position + particlesOffset
    Vector3 particlesOffset;
    bool isTargetPos = true;          // arrived, idle

    /// Travels to `pos` at `_speed` units/s. A transform followed before stays in force.
    void MoveToTarget(Vector3 pos, float _speed);
    /// Chases `t` at `_speed` units/s, starting from where it is now.
    void MoveToTarget(Transform *t, float _speed);

    void Update() override;

    static void Describe(TypeInfo<MoveObject> &t);

private:
    void Arrive();
};

}  // namespace arena
