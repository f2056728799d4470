#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class ParticleSystem;
class SceneObject;

/// A printer that falls apart: every collision swaps the intact model for its loose physical pieces and
/// stops the paper; a moment after the first, its own body is held and its own collider goes, so only
/// the pieces stay in play.
class Printer : public Component {
public:
    Ref<ParticleSystem> paperParticles;
    Ref<SceneObject> graphicPrinter;   // the intact model
    Ref<SceneObject> physicPrinter;    // the pieces
    float collisionTimer = 0.3f;       // s from the first collision until the own body is out of play
    bool isCollided = false;

    void Update() override;
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<Printer> &t);

private:
    bool m_done = false;
};

}  // namespace arena
