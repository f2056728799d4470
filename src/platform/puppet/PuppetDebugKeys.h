#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Puppet;

/// Keys for trying the puppet out in a window: H hits the chest, P pushes the hips, K kills, R revives.
/// Hits come from the front of the model (the way the camera looks at it) and push it back.
class PuppetDebugKeys : public Component {
public:
    Ref<Puppet> puppet;        // empty: the first puppet in the scene
    float hitUnpin = 0.3f;
    float hitForce = 80.0f;    // N·s
    float pushUnpin = 0.5f;
    float pushForce = 250.0f;  // N·s

    void Update() override;

    static void Describe(TypeInfo<PuppetDebugKeys> &t);

private:
    void HitMuscle(Puppet &p, const char *name, float unpin, float force);
};

}  // namespace arena
