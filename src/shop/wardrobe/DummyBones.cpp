#include "shop/wardrobe/DummyBones.h"

#include "dummy/Character.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/RigidBody.h"

namespace arena {

Character *DummyBones::CharacterOf(const Scene &scene) {
    if (Character::instance) return Character::instance;
    return scene.FindObjectOfType<Character>();
}

bool DummyBones::InDummy(const Transform &t) {
    const Transform &root = const_cast<Transform &>(t).root();
    return root.gameObject().GetComponent<Character>() != nullptr;
}

Transform *DummyBones::Tagged(const Scene &scene, std::string_view tag) {
    if (tag.empty()) return nullptr;
    for (SceneObject *o : scene.FindObjectsWithTag(tag))
        if (InDummy(o->transform())) return &o->transform();
    return nullptr;
}

RigidBody *DummyBones::TaggedBody(const Scene &scene, std::string_view tag) {
    if (tag.empty()) return nullptr;
    for (SceneObject *o : scene.FindObjectsWithTag(tag))
        if (InDummy(o->transform()))
            if (RigidBody *body = o->GetComponent<RigidBody>()) return body;
    return nullptr;
}

SkinnedMeshRenderer *DummyBones::Skin(const Scene &scene) {
    for (SceneObject *o : scene.FindObjectsWithTag("DummyMesh"))
        if (InDummy(o->transform()))
            if (auto *skin = o->GetComponent<SkinnedMeshRenderer>()) return skin;
    return nullptr;
}

}  // namespace arena
