#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class ParticleSystem;
class ParticlesBoneMask;

/// On a hazard item: at start hands each body part's ParticlesBoneMask in the scene its effect from
/// `particleBones`, matched by name: a system's object is named with a two-character prefix and the
/// body part's object name ("BHHead" for the part "Head").
class Biohazard : public Component {
public:
    static constexpr size_t kPrefix = 2;

    std::vector<Ref<ParticlesBoneMask>> particlesBoneMasks;  // every one found at start
    std::vector<Ref<ParticleSystem>> particleBones;          // one per body part

    void Start() override;

    static void Describe(TypeInfo<Biohazard> &t);
};

}  // namespace arena
