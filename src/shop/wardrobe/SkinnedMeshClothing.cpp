#include "shop/wardrobe/SkinnedMeshClothing.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "shop/wardrobe/ClothingBoneCheck.h"
#include "shop/wardrobe/DummyBones.h"

namespace arena {

void SkinnedMeshClothing::Describe(TypeInfo<SkinnedMeshClothing> &t) {
    t.Field("targetSkinnedMesh", &SkinnedMeshClothing::targetSkinnedMesh)
        .Field("newBones", &SkinnedMeshClothing::newBones)
        .Method("AttachClothing", &SkinnedMeshClothing::AttachClothing)
        .Check([](const SkinnedMeshClothing &c, ValidateContext &ctx) { ClothingBoneCheck::Check(c, c.ExtraBoneNames(), ctx); });
}

void SkinnedMeshClothing::Start() { AttachClothing(); }

void SkinnedMeshClothing::Offer(Transform *bone) {
    if (bone) boneMap[bone->gameObject().name] = bone;
}

void SkinnedMeshClothing::AttachClothing() {
    SkinnedMeshRenderer *dummySkin = DummyBones::Skin(scene());
    SkinnedMeshRenderer *mesh = targetSkinnedMesh.Get();
    if (dummySkin)
        for (const Ref<Transform> &bone : dummySkin->bones) Offer(bone.Get());
    if (!mesh) return;
    newBones.assign(mesh->bones.size(), Ref<Transform>());
    for (size_t j = 0; j < mesh->bones.size(); ++j) {
        const Transform *own = mesh->bones[j].Get();
        if (!own) continue;
        if (auto found = boneMap.find(own->gameObject().name); found != boneMap.end()) newBones[j] = found->second;
    }
    // The bind poses were taken against the piece's own skeleton, which stands as the dummy's did.
    if (!mesh->bound()) mesh->BindToCurrentPose();
    mesh->bones = newBones;
}

ARENA_DESCRIBED(SkinnedMeshClothing)

}  // namespace arena
