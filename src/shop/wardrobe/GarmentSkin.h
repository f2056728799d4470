#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Mesh.h"
#include "shop/wardrobe/GarmentMesh.h"

#include <vector>

namespace arena {

class SceneObject;

/// Dresses the SkinnedMeshRenderer on its object in a garment (GarmentMesh) fitted to `skeleton` as it
/// stands when the object is created, and binds it to the skeleton's 16 bones and then `chain`.
/// Pieces with the same skeleton and shells share one mesh.
class GarmentSkin : public Component {
public:
    Ref<Transform> skeleton;  // the piece's own copy of the dummy's skeleton (bones at DummyMesh::BonePath below it)
    std::vector<GarmentShell> shells;
    std::vector<Ref<Transform>> chain;  // loose bones (cape, scarf tail), top first: bone indices 16, 17, ...

    void OnCreate() override;

    /// The mesh OnCreate would build, from a template's original (which runs no hooks): for pictures.
    /// Null when `pieceRoot` has no GarmentSkin or its skeleton lacks a bone.
    static MeshHandle MeshFor(const SceneObject &pieceRoot);

    static void Describe(TypeInfo<GarmentSkin> &t);

private:
    /// The mesh for this skin as its transforms stand, and the bones it is weighted to; null without a skeleton.
    MeshHandle Fit(std::vector<Ref<Transform>> *bones) const;
};

}  // namespace arena
