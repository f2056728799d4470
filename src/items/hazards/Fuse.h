#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumEntry.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <span>

namespace arena {

class RigidBody;

/// What becomes of the object that went off.
enum class FuseAfter { keep = 0, deactivate = 1, destroy = 2 };

inline std::span<const EnumEntry> EnumEntries(FuseAfter *) {
    static const EnumEntry e[] = {{"keep", 0}, {"deactivate", 1}, {"destroy", 2}};
    return e;
}

/// Sets an explosive off: `delay` seconds after it was enabled, or at an impact on `layerMask` faster
/// than `impactSpeed`, whichever comes first. Going off makes a copy of `blast` where the object is,
/// breaks the object's ExplodingObject if it has one, and then keeps, deactivates (pooled rockets) or
/// destroys the object. Enabling it again re-arms it.
class Fuse : public Component {
public:
    float delay = 0.0f;             // s; 0 or less: no timer, only impacts
    float impactSpeed = 0.0f;       // m/s of relative speed; 0 or less: no impact sets it off
    LayerMask layerMask;            // what an impact has to strike
    Template blast;                 // the explosion made where it goes off
    FuseAfter after = FuseAfter::destroy;
    float timeLeft = 0.0f;          // s until the timer sets it off
    bool fired = false;

    void Ignite();

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<Fuse> &t);

private:
    Ref<RigidBody> m_body;
    Vector3 m_lastVelocity;    // the body's before the step that ended in the impact
    Vector3 m_at;              // where the blast begins, when an impact set it off
    bool m_atContact = false;
};

}  // namespace arena
