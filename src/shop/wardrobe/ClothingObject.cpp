#include "shop/wardrobe/ClothingObject.h"

#include "dummy/Character.h"
#include "platform/core/ImmediateGui.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "shop/wardrobe/DummyBones.h"
#include "shop/wardrobe/ProfileHandler.h"

namespace arena {

std::string_view ParentBoneTag(parent_bone bone) { return bone == parent_bone::Root ? "" : EnumName(bone); }

void ClothingObject::Describe(TypeInfo<ClothingObject> &t) {
    t.Field("ClothingCategory", &ClothingObject::ClothingCategory)
        .Field("ParentBone", &ClothingObject::ParentBone)
        .Field("childs", &ClothingObject::childs)
        .Field("profileHandler", &ClothingObject::profileHandler)
        .Method("DestroyClothingObjects", &ClothingObject::DestroyClothingObjects);
}

void ClothingObject::Start() {
    if (!profileHandler) profileHandler = scene().FindObjectOfType<ProfileHandler>();
    childs.clear();
    SceneWalk::VisitBelow(transform(), {.inactive = false, .destroyed = true}, [&](SceneObject &o) {
        childs.emplace_back(&o.transform());
        return true;
    });
    if (ProfileHandler *wardrobe = profileHandler.Get()) wardrobe->Register(*this);
    AttachToDummy();
    // The first child is the skeleton the piece was modelled on; the dummy's bones drive it now.
    if (Transform *model = transform().GetChild(0)) scene().Destroy(model->gameObject());
}

void ClothingObject::AttachToDummy() {
    if (ParentBone == parent_bone::Root) {
        if (Character *dummy = DummyBones::CharacterOf(scene())) transform().SetParent(&dummy->transform(), true);
        return;
    }
    if (Transform *bone = DummyBones::Tagged(scene(), ParentBoneTag(ParentBone))) transform().SetParent(bone, true);
}

void ClothingObject::DestroyClothingObjects() {
    if (ProfileHandler *wardrobe = profileHandler.Get()) wardrobe->Unregister(*this);
    // Only the root's own components hear it: the extra bones it hung on the dummy go first.
    gameObject().SendMessage("ClothingDestroy");
    for (const Ref<Transform> &part : childs)
        if (Transform *t = part.Get(); t && t != &transform()) scene().Destroy(t->gameObject());
    scene().Destroy(gameObject());
}

void ClothingObject::OnDebugGui() {
    if (ImmediateGui::Button("Destroy Clothing", 50.0f, 100.0f, 120.0f, 40.0f)) DestroyClothingObjects();
}

ARENA_DESCRIBED(ClothingObject)

}  // namespace arena
