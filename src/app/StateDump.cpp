#include "app/StateDump.h"

#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/StoredSettings.h"

#include <nlohmann/json.hpp>
#include <fstream>
#include <vector>

namespace arena {
namespace {

// The list is created on first use, so modules can register during static initialisation in
// whatever order their files are initialised.
std::vector<StateDump::Contributor> &Contributors() {
    static std::vector<StateDump::Contributor> list;
    return list;
}

// Adds parents before children to one flat array. Inactive objects are included too, marked by
// `active`.
void DumpObjects(const SceneObject &o, nlohmann::json &out) {
    const Vector3 p = o.transform().position();
    nlohmann::json entry = {{"path", o.path()}, {"position", {p.x, p.y, p.z}}, {"layer", o.layer}, {"active", o.activeInHierarchy()}};
    // Only objects with a body get these two keys, so readers must allow for their absence.
    if (const RigidBody *body = o.GetComponent<RigidBody>()) {
        const Vector3 v = body->velocity();
        entry["velocity"] = {v.x, v.y, v.z};
        entry["sleeping"] = body->IsSleeping();
    }
    out.push_back(std::move(entry));
    for (Transform *c : o.transform().children()) DumpObjects(c->gameObject(), out);
}

}  // namespace

void StateDump::AddContributor(Contributor contributor) { Contributors().push_back(std::move(contributor)); }

nlohmann::json StateDump::Build(Scene &scene, const StoredSettings *settings, bool withObjects) {
    nlohmann::json d;
    d["frame"] = scene.frameCount();
    d["time"] = scene.time();
    d["objectCount"] = scene.objectCount();
    nlohmann::json s = nlohmann::json::object();
    if (settings) {
        for (const auto &[key, value] : settings->Values()) s[key] = value;
        for (const auto &[key, text] : settings->Texts()) s[key] = text;
    }
    d["settings"] = std::move(s);
    if (withObjects) {
        nlohmann::json objects = nlohmann::json::array();
        for (Transform *r : scene.roots()) DumpObjects(r->gameObject(), objects);
        d["objects"] = std::move(objects);
    }
    for (const Contributor &c : Contributors()) c(scene, d);
    return d;
}

bool StateDump::Write(const std::filesystem::path &file, const nlohmann::json &dump, std::string &error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    // Text in the dump comes from scene data and game code; a malformed byte shows as U+FFFD
    // rather than throwing away the whole dump.
    out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    out.flush();
    if (!out) {
        error = "writing " + file.string() + " failed";
        return false;
    }
    return true;
}

}  // namespace arena
