#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class MeshRenderer;

/// Hides its object's mesh for a while on request (the dummy's teleport hides every such mesh).
class DisableMeshTimer : public Component {
public:
    float timer = 0.0f;      // s until the mesh shows again
    Ref<MeshRenderer> mesh;  // taken at start: the one on this object

    /// Hides the mesh for `t` seconds.
    void DisableMesh(float t);

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<DisableMeshTimer> &t);
};

}  // namespace arena
