#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// On a particle effect template: each copy emits from the dummy's skin (the object tagged "DummyMesh"),
/// and with `replaceParticles` a new copy takes the place of the live one of the same template, starting
/// at once rather than after the template's start delay. A copy takes its template's name at start,
/// which is how the next copy finds it.
class ParticlesAttachPuppet : public Component {
public:
    static constexpr std::string_view kCopySuffix = "(Clone)";

    bool replaceParticles = true;
    bool destroyOnMtachFinish = false;  // carried by templates; nothing reads it

    void Start() override;

    static void Describe(TypeInfo<ParticlesAttachPuppet> &t);
};

}  // namespace arena
