#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Shock or rain particles that strike the body parts they reach: on the particle system's object it
/// hears the system's collisions, and a collision with a dummy's muscle strikes it (the item's damage
/// and coins, a shove of `force` along the particles' fall, unpinned by `unpin`), at most once every
/// `cooldown` seconds so a dense stream pays by the second and not by the particle.
class ParticleZap : public Component {
public:
    float cooldown = 0.3f;  // s between strikes
    float force = 8.0f;     // N·s
    float unpin = 0.2f;
    float slide = 1.0f;     // how far each strike slides the dummy along (0: rain patters without pushing it away)

    int strikes = 0;        // strikes so far, for the state dump and tests

    void OnParticleCollision(SceneObject &other) override;
    void Update() override;

    static void Describe(TypeInfo<ParticleZap> &t);

private:
    float m_wait = 0.0f;    // s until the next strike may come
};

}  // namespace arena
