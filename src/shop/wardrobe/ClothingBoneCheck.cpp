#include "shop/wardrobe/ClothingBoneCheck.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ValidateContext.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/puppet/DummyMesh.h"
#include "shop/wardrobe/GarmentSkin.h"
#include "shop/wardrobe/SkinnedMeshClothing.h"

#include <algorithm>

namespace arena {

const std::vector<std::string> &ClothingBoneCheck::DummyBoneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int b = 0; b < DummyMesh::kBoneCount; ++b) {
            const std::string_view path = DummyMesh::BonePath(b);
            const size_t slash = path.rfind('/');
            out.emplace_back(slash == std::string_view::npos ? path : path.substr(slash + 1));
        }
        return out;
    }();
    return names;
}

void ClothingBoneCheck::Check(const SkinnedMeshClothing &clothing, const std::vector<std::string> &extraBones,
                              ValidateContext &ctx) {
    const SkinnedMeshRenderer *mesh = clothing.targetSkinnedMesh.Get();
    if (!mesh) return ctx.Fault("targetSkinnedMesh", "names no skinned mesh to put on the dummy");
    const std::vector<std::string> &dummy = DummyBoneNames();
    std::string unknown;
    for (const Ref<Transform> &bone : mesh->bones) {
        const Transform *t = bone.Get();
        if (!t) continue;
        const std::string &name = t->gameObject().name;
        if (std::find(dummy.begin(), dummy.end(), name) != dummy.end()) continue;
        if (std::find(extraBones.begin(), extraBones.end(), name) != extraBones.end()) continue;
        unknown += (unknown.empty() ? "" : ", ") + ("\"" + name + "\"");
    }
    // A garment cut at run time names its loose bones in its skin's chain.
    if (const GarmentSkin *garment = mesh->gameObject().GetComponent<GarmentSkin>())
        for (const Ref<Transform> &bone : garment->chain) {
            const Transform *t = bone.Get();
            if (!t || std::find(extraBones.begin(), extraBones.end(), t->gameObject().name) != extraBones.end()) continue;
            unknown += (unknown.empty() ? "" : ", ") + ("\"" + t->gameObject().name + "\"");
        }
    if (!unknown.empty())
        ctx.Fault("targetSkinnedMesh", "bones " + unknown + " are neither bones of the dummy's skeleton nor extra bones of the piece");
}

}  // namespace arena
