#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Dresses the SkinnedMeshRenderer on its object in the dummy's skin (DummyMesh), fitted to the skeleton
/// below `model` as it stands when the object is created, and binds it to those bones.
class DummySkin : public Component {
public:
    Ref<Transform> model;  // the animated model holding the bones; empty: this object's parent

    void OnCreate() override;

    static void Describe(TypeInfo<DummySkin> &t);

private:
    void Dress();
};

}  // namespace arena
