#pragma once

#include <string>
#include <vector>

namespace arena {

class SkinnedMeshClothing;
class ValidateContext;

/// Load-time check of a piece's skinned mesh: every bone it is bound to must be named like a bone of
/// the dummy's skeleton or like one of the piece's own extra bones, or the piece would hang unbound.
struct ClothingBoneCheck {
    /// The names of the dummy's skeleton bones the skin is weighted to.
    static const std::vector<std::string> &DummyBoneNames();
    static void Check(const SkinnedMeshClothing &clothing, const std::vector<std::string> &extraBones, ValidateContext &ctx);
};

}  // namespace arena
