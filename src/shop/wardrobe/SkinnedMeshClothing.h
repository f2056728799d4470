#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace arena {

class SkinnedMeshRenderer;
class Transform;

/// Re-binds a piece's skinned mesh to the dummy's skeleton by bone name when the piece starts: the mesh
/// keeps its bind poses and weights and is driven by the dummy's bones of the same names, so it bends
/// with the dummy's skin. A bone whose name the dummy lacks is left unbound.
class SkinnedMeshClothing : public Component {
public:
    Ref<SkinnedMeshRenderer> targetSkinnedMesh;               // the piece's own skinned mesh
    std::unordered_map<std::string, Ref<Transform>> boneMap;  // bones on offer by name; filled on first use
    std::vector<Ref<Transform>> newBones;                     // the mesh's new bone list

    virtual void AttachClothing();
    /// The names of the piece's own bones its mesh may be bound to besides the dummy's.
    virtual std::vector<std::string> ExtraBoneNames() const { return {}; }

    void Start() override;

    static void Describe(TypeInfo<SkinnedMeshClothing> &t);

protected:
    /// Offers `bone` under its name; a later one of the same name replaces it.
    void Offer(Transform *bone);
};

}  // namespace arena
