#include "shop/wardrobe/WardrobeDump.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "shop/wardrobe/ClothingObject.h"
#include "shop/wardrobe/DummyBones.h"
#include "shop/wardrobe/ProfileHandler.h"

#include <nlohmann/json.hpp>

namespace arena {

namespace {

std::string PieceName(const SceneObject &o) {
    std::string name = o.name;
    const std::string clone = "(Clone)";
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

const char *CategoryName(clothing_category c) {
    for (const EnumEntry &e : EnumEntries(static_cast<clothing_category *>(nullptr)))
        if (e.value == static_cast<int>(c)) return e.name;
    return "?";
}

}  // namespace

void DumpWardrobeState(Scene &scene, nlohmann::json &out) {
    const ProfileHandler *wardrobe = scene.FindObjectOfType<ProfileHandler>();
    if (!wardrobe) return;
    nlohmann::json worn = nlohmann::json::object();
    for (clothing_category c : {clothing_category::body, clothing_category::hips_legs, clothing_category::foots, clothing_category::head}) {
        const SceneObject *piece = wardrobe->Worn(c);
        worn[CategoryName(c)] = piece ? nlohmann::json(PieceName(*piece)) : nlohmann::json(nullptr);
    }
    nlohmann::json pieces = nlohmann::json::array();
    for (ClothingObject *piece : scene.FindObjectsOfType<ClothingObject>()) {
        const Transform &t = piece->transform();
        const Transform *parent = t.parent();
        nlohmann::json p;
        p["piece"] = PieceName(piece->gameObject());
        p["category"] = CategoryName(piece->ClothingCategory);
        p["onDummy"] = DummyBones::InDummy(t);
        p["parent"] = parent ? nlohmann::json(parent->gameObject().name) : nlohmann::json(nullptr);
        p["boneOffset"] = parent ? Vector3::Distance(t.position(), parent->position()) : 0.0f;
        int bound = 0, bones = 0;
        if (const SkinnedMeshRenderer *skin = piece->gameObject().GetComponent<SkinnedMeshRenderer>()) {
            bones = static_cast<int>(skin->bones.size());
            for (const auto &b : skin->bones)
                if (b.Get() && DummyBones::InDummy(*b.Get())) ++bound;
        }
        p["bones"] = bones;
        p["boundToDummy"] = bound;
        pieces.push_back(std::move(p));
    }
    out["wardrobe"] = {{"open", wardrobe->isOpen()}, {"worn", std::move(worn)}, {"pieces", std::move(pieces)}};
}

}  // namespace arena
