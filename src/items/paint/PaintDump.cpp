#include "items/paint/PaintDump.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/effects/Paintable.h"

#include <nlohmann/json.hpp>

#include <string>

namespace arena {

namespace {

std::string PathOf(const Transform &t) {
    std::string path = t.gameObject().name;
    for (const Transform *p = t.parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return "/" + path;
}

}  // namespace

void DumpPaintState(Scene &scene, nlohmann::json &out) {
    nlohmann::json list = nlohmann::json::array();
    for (Paintable *surface : scene.FindObjectsOfType<Paintable>()) {
        Color mean;
        Vector2 uv;
        const int texels = surface->PaintedSinceStored(mean, uv);
        if (texels == 0) continue;
        nlohmann::json entry{{"path", PathOf(surface->transform())}, {"texels", texels},
                             {"color", {mean.r, mean.g, mean.b}}, {"uv", {uv.x, uv.y}}};
        Vector3 at;
        entry["point"] = surface->PointAtUv(uv, at) ? nlohmann::json{at.x, at.y, at.z} : nlohmann::json(nullptr);
        list.push_back(std::move(entry));
    }
    out["paint"] = std::move(list);
}

}  // namespace arena
