#include "shop/wardrobe/WardrobeDump.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "shop/wardrobe/ClothingObject.h"
#include "shop/wardrobe/DummyBones.h"
#include "shop/wardrobe/ProfileHandler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace arena {

namespace {

std::string PieceName(const SceneObject &o) {
    std::string name = o.name;
    const std::string clone = "(Clone)";
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

/// How far the cloth strays from the dummy's skin: over every eighth vertex of the piece, the distance
/// to the nearest vertex of the skin, at the pose of the frame (m; -1 without both meshes).
float ClothToSkin(const SkinnedMeshRenderer *cloth, const SkinnedMeshRenderer *skin) {
    if (!cloth || !skin) return -1.0f;
    const std::vector<Vector3> &c = cloth->WorldVertices();
    const std::vector<Vector3> &k = skin->WorldVertices();
    if (c.empty() || k.empty()) return -1.0f;
    float worst = 0.0f;
    for (size_t i = 0; i < c.size(); i += 8) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vector3 &v : k) nearest = std::min(nearest, (v - c[i]).sqrMagnitude());
        worst = std::max(worst, nearest);
    }
    return std::sqrt(worst);
}

}  // namespace

void DumpWardrobeState(Scene &scene, nlohmann::json &out) {
    const ProfileHandler *wardrobe = scene.FindObjectOfType<ProfileHandler>();
    if (!wardrobe) return;
    nlohmann::json worn = nlohmann::json::object();
    for (clothing_category c : kClothingSlots) {
        const SceneObject *piece = wardrobe->Worn(c);
        worn[EnumName(c)] = piece ? nlohmann::json(PieceName(*piece)) : nlohmann::json(nullptr);
    }
    nlohmann::json pieces = nlohmann::json::array();
    for (ClothingObject *piece : scene.FindObjectsOfType<ClothingObject>()) {
        const Transform &t = piece->transform();
        const Transform *parent = t.parent();
        nlohmann::json p;
        p["piece"] = PieceName(piece->gameObject());
        p["category"] = EnumName(piece->ClothingCategory);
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
        p["clothToSkin"] = ClothToSkin(piece->gameObject().GetComponent<SkinnedMeshRenderer>(), DummyBones::Skin(scene));
        pieces.push_back(std::move(p));
    }
    out["wardrobe"] = {{"open", wardrobe->isOpen()}, {"worn", std::move(worn)}, {"pieces", std::move(pieces)}};
}

}  // namespace arena
