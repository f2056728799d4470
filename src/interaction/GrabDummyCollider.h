#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class AudioSource;

/// Impact sensor on a body part of the dummy: while enabled (grab mode arms it), every collision of
/// the part with something else faster than the threshold costs the dummy health, with a puff and a
/// thud; the dummy's own limbs knocking together do not count. It disables itself once its countdown
/// runs out.
class GrabDummyCollider : public Component {
public:
    static constexpr float kArmedSeconds = 99.0f;  // s: how long it stays armed once enabled

    float collisionThresold = 1.0f;         // m/s of relative speed an impact must exceed
    float damage = 1.0f;                    // health taken from the dummy per impact
    std::vector<Template> impactParticles;  // one copy per impact, at the first contact point
    std::vector<AudioClipHandle> impactSounds;  // one played per impact
    Ref<AudioSource> audioSource;           // the shared source; found by its tag when empty
    float curDisableTime = 0.0f;            // s until the sensor disables itself

    /// Sets the time left until the sensor disables itself.
    void DisableDelay(float time);

    void OnEnable() override;
    void Update() override;
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<GrabDummyCollider> &t);

private:
    AudioSource *Source();
    /// Whether the other side is a body of this part's own puppet.
    bool OwnBody(const Collision &collision) const;
};

}  // namespace arena
