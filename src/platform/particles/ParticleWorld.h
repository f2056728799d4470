#pragma once

#include "platform/core/SceneSystem.h"

#include <cstddef>
#include <vector>

namespace arena {

class ParticleSystem;

/// Steps a scene's particle systems in frame step 7: every active, enabled system moves and emits,
/// then the collision reports of all of them go out, so a handler sees the frame's particles settled
/// and may destroy objects (destruction takes effect afterwards). Added on first use by Of.
class ParticleWorld : public SceneSystem {
public:
    /// Room for the systems of a busy arena (every pooled effect copy has one or more), so the list
    /// does not grow in the middle of play as copies are first shown.
    static constexpr std::size_t kReservedSystems = 512;

    ParticleWorld() { m_systems.reserve(kReservedSystems); }
    static ParticleWorld &Of(Scene &scene);

    void Add(ParticleSystem &system);
    void Remove(ParticleSystem &system);
    /// Systems known (created and not destroyed), whether playing or not.
    int systemCount() const;

    void OnParticles(Scene &scene, float dt) override;

private:
    std::vector<ParticleSystem *> m_systems;  // gaps (null) while a step walks the list
    int m_depth = 0;                          // > 0 during a step: removal leaves a gap
};

}  // namespace arena
