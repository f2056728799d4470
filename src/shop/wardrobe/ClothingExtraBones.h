#pragma once

#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "shop/wardrobe/SkinnedMeshClothing.h"

#include <string>
#include <vector>

namespace arena {

class HingeJoint;
class RigidBody;

/// A bone of the piece to hang under the dummy's bone tagged `boneTag`.
struct TargetBone {
    std::string boneTag;
    Ref<Transform> boneToParent;

    static void Describe(TypeInfo<TargetBone> &t);
};

/// A hinge of the piece to hold to the dummy's body tagged `boneTag`.
struct TargetJoint {
    std::string boneTag;
    Ref<HingeJoint> jointToConnect;

    static void Describe(TypeInfo<TargetJoint> &t);
};

/// Skinned clothing with loose parts: bones of its own (a cape's, a scarf's tail) that its mesh may be
/// bound to, some hung under the dummy's bones, and hinged bodies held to the dummy's bodies so the loose
/// parts swing with it. When the dummy jumps (a teleport, a return to its place) or is held kinematic,
/// the loose parts ride along where they hang at rest and are then let go, still, instead of being
/// dragged across the arena by their hinges.
class ClothingExtraBones : public SkinnedMeshClothing {
public:
    std::vector<Ref<Transform>> extraBones;
    std::vector<TargetBone> bonesToParent;
    std::vector<TargetJoint> jointsToConnect;
    float snapDistance = 0.6f;  // m a loose body may stray from where it hangs at rest before it is put back

    void AttachClothing() override;
    std::vector<std::string> ExtraBoneNames() const override;
    /// Removes the bones it hung under the dummy.
    void ClothingDestroy();

    void FixedUpdate() override;
    void LateUpdate() override;

    static void Describe(TypeInfo<ClothingExtraBones> &t);

private:
    struct Loose {
        Ref<RigidBody> body;
        Ref<Transform> anchor;   // what it hangs from: the dummy's body its chain is held to
        Vector3 restPosition;    // in the anchor's frame
        Quaternion restRotation;
    };
    void FollowOrFree();
    static constexpr int kHoldSteps = 3;  // physics steps the cloth rides along after the dummy jumped
    std::vector<Loose> m_loose;
    int m_holdSteps = 0;
    bool m_holding = false;
};

}  // namespace arena
