#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class AudioSource;
class Collider;
class LightningBolt;
class ParticleSystem;

/// What a lightning bolt does where it lands: while the bolt on this object is casting, every
/// `interval` seconds the body parts within `radius` of its end point are struck (damage and coins of the
/// item this belongs to, a shove down and out from the strike, unpinned), and the impact effect plays
/// there. The dummy is struck once a tick however many of its parts are in reach.
class BoltStrike : public Component {
public:
    float interval = 0.25f;   // s between strikes while the bolt lasts; the first comes at once
    float radius = 0.45f;     // m around the end point
    float force = 60.0f;      // N·s into the nearest part
    float lift = 0.35f;       // share of the shove thrown outward and up rather than down
    float unpin = 0.6f;
    LayerMask layerMask = LayerMask::Of(8);
    Ref<ParticleSystem> impact;  // moved to the end point and played while the bolt lasts
    AudioClipHandle strikeSound; // once as each bolt lands, on this object's audio source

    int strikes = 0;          // ticks that reached the dummy, for the state dump and tests

    void Update() override;
    void OnCreate() override;

    static void Describe(TypeInfo<BoltStrike> &t);

private:
    Ref<LightningBolt> m_bolt;
    Ref<AudioSource> m_audio;
    float m_untilNext = 0.0f;
    bool m_wasCasting = false;
    std::vector<Collider *> m_near;
};

}  // namespace arena
