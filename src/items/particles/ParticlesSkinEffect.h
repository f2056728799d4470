#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class ParticleSystem;
class SkinnedMeshRenderer;

/// On a particle system that reports collisions: while its particles strike the dummy, a copy of
/// `effect` (a template with ParticlesAttachPuppet, so it emits from the dummy's skin) plays; `holdTime`
/// seconds after the last hit it stops emitting and its particles run out, and the next hit plays it
/// again. The copy is made at the first hit and kept, one at a time; it goes with this behaviour, and
/// with the skin it emits from when the dummy is replaced.
class ParticlesSkinEffect : public Component {
public:
    Template effect;        // carries ParticlesAttachPuppet and its ParticleSystem
    float holdTime = 0.3f;  // s the effect keeps emitting after the last hit
    float sinceHit = 0.0f;  // s since the last hit
    Ref<SceneObject> live;  // the copy, once made

    void OnParticleCollision(SceneObject &other) override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ParticlesSkinEffect> &t);

private:
    ParticleSystem *liveSystem() const;
    void DropCopy();

    Ref<SkinnedMeshRenderer> m_skin;  // what the copy emits from, watched so it never outlives it
};

}  // namespace arena
