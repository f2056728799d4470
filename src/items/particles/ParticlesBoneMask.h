#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Texture2D.h"

namespace arena {

class ParticleSystem;

/// On a body part of the dummy: while a hazard has given it an effect (`particles`), the effect emits
/// from this part's area of the dummy's skin (`texBoneMask` over the skin's texture coordinates) at a
/// rate that follows the hits: each particle collision on the part within a 0.2 s window adds
/// 5 × `multiplier` particles a second, up to `maxRatio`; a window without hits stops it.
class ParticlesBoneMask : public Component {
public:
    static constexpr float kWindow = 0.2f;       // s between rate updates
    static constexpr float kPerCollision = 5.0f;  // particles/s a collision adds

    int maxRatio = 80;             // particles/s at most
    float multiplier = 1.0f;
    TextureHandle texBoneMask;     // where on the skin this part is (data/textures); red above 0.5 emits
    Ref<ParticleSystem> particles; // set by Biohazard
    float ratio = 0.0f;            // last computed rate, before the cap
    float ratioTimer = 0.0f;       // s since the last rate update
    int collCounter = 0;           // collisions since the last rate update

    /// Makes `particles` emit from this part of the dummy's skin; called whenever the mask is enabled,
    /// and by a hazard that hands an already enabled mask a new effect.
    void AttachToSkin();

    void OnEnable() override;
    void Update() override;
    void OnParticleCollision(SceneObject &other) override;

    static void Describe(TypeInfo<ParticlesBoneMask> &t);
};

}  // namespace arena
