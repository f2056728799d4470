#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class SceneObject;
class StuffHandler;

/// A slap machine on the live copy of a self-managed item: a touch-down sends it from the camera out to
/// the touched point on the item plane and back again in one second, after which it hides until the next
/// touch. What strikes the dummy is its visible part's own impact rule.
class SlapMachine : public Component {
public:
    static constexpr float kLegTime = 0.5f;  // s out, and again back

    Vector3 camOffset;                       // world offset of the start point from the camera
    float OffsetZ = -0.5f;                   // added to the target point's z
    std::vector<AudioClipHandle> hitSounds;  // carried for the template; the machine plays none itself
    std::vector<Template> hitParticles;      // likewise
    Ref<StuffHandler> mStuffHandler;
    Ref<SceneObject> slapMachineObj;         // the visible machine: the first child
    bool slapReady = true;

    void OnTouchDownCall(const Finger &finger);  // "OnTouchDownCall": slaps there if ready
    /// End of the slap: the machine hides and may slap again.
    void SlapCompleted();

    void OnCreate() override;

    static void Describe(TypeInfo<SlapMachine> &t);
};

}  // namespace arena
