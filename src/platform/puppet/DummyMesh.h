#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/math/Vector3.h"

#include <array>
#include <functional>
#include <cstdint>
#include <string_view>

namespace arena {

/// The dummy's skin: a soft crash-test dummy in rounded parts that overlap at the joints (dark joint
/// caps), a round head with eyes, a smile and yellow-and-black target marks, coloured per vertex and
/// weighted to the 16 bones of the humanoid skeleton. Built in the space the joints are given in, at the
/// bind pose (limbs hanging along −y, facing +z).
class DummyMesh {
public:
    /// The bones `Mesh::boneWeights` index, in this order.
    enum Bone {
        kHips, kSpine, kChest, kHead,
        kArmL, kArmLowL, kHandL, kArmR, kArmLowR, kHandR,
        kLegL, kLegLowL, kFootL, kLegR, kLegLowR, kFootR,
        kBoneCount
    };

    /// Where each bone starts at the bind pose (the joint it turns about); sides are [0] left, [1] right.
    struct Joints {
        Vector3 hips, spine, chest, head;
        std::array<Vector3, 2> shoulder, elbow, wrist, hip, knee, ankle;
    };

    /// The rounded parts the skin is made of, each one grid of vertices (the face and marks aside).
    enum class Part {
        Pelvis, Belly, Chest, Neck, Head,
        UpperArmL, ForearmL, HandL, ThighL, ShinL, ShoeL,
        UpperArmR, ForearmR, HandR, ThighR, ShinR, ShoeR,
        Count
    };
    /// Where each part's vertices start in the built mesh.
    using Layout = std::array<std::uint32_t, static_cast<size_t>(Part::Count)>;

    /// The joints, from where each bone starts (`at(bone)`, in the space the skin is built in).
    static Joints JointsFrom(const std::function<Vector3(int bone)> &at);
    /// Each bone's path below the animated model ("Hips/Spine/Chest/ArmL"), in Bone order.
    static std::string_view BonePath(int bone);
    /// Builds the skin around `joints`, telling where its parts lie when `layout` is given.
    static Mesh Build(const Joints &joints, Layout *layout = nullptr);
};

}  // namespace arena
