#include "shop/wardrobe/GarmentSkin.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace arena {

namespace {

/// The bytes a garment mesh is built from, as a cache key.
class Key {
public:
    template <class T>
    void Add(const T &v) {
        const auto *p = reinterpret_cast<const char *>(&v);
        m_bytes.append(p, sizeof v);
    }
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

MeshHandle Cached(const DummyMesh::Joints &j, const std::vector<GarmentShell> &shells, const std::vector<Vector3> &chain) {
    Key key;
    key.Add(j.hips), key.Add(j.spine), key.Add(j.chest), key.Add(j.head);
    for (int s = 0; s < 2; ++s) {
        key.Add(j.shoulder[s]), key.Add(j.elbow[s]), key.Add(j.wrist[s]);
        key.Add(j.hip[s]), key.Add(j.knee[s]), key.Add(j.ankle[s]);
    }
    key.Add(chain.size());
    for (const Vector3 &c : chain) key.Add(c);
    for (const GarmentShell &s : shells) {
        key.Add(s.region), key.Add(s.from), key.Add(s.to), key.Add(s.thickness), key.Add(s.color), key.Add(s.secondColor);
        key.Add(s.stripes), key.Add(s.brim), key.Add(s.brimAngle), key.Add(s.opening), key.Add(s.length), key.Add(s.width);
    }
    // Worn pieces keep their meshes alive; a mesh no piece wears any more is built again when next asked for.
    static std::map<std::string, std::weak_ptr<const Mesh>> s_meshes;
    std::weak_ptr<const Mesh> &slot = s_meshes[key.bytes()];
    MeshHandle mesh = slot.lock();
    if (!mesh) {
        for (auto it = s_meshes.begin(); it != s_meshes.end();) it = it->second.expired() && &it->second != &slot ? s_meshes.erase(it) : std::next(it);
        mesh = std::make_shared<const Mesh>(GarmentMesh::Build(j, shells, chain).mesh);
        slot = mesh;
    }
    return mesh;
}

}  // namespace

MeshHandle GarmentSkin::Fit(std::vector<Ref<Transform>> *bones) const {
    const Transform *root = skeleton.Get();
    if (!root) return nullptr;
    std::vector<Ref<Transform>> found(DummyMesh::kBoneCount);
    for (int i = 0; i < DummyMesh::kBoneCount; ++i) {
        Transform *bone = root->Find(DummyMesh::BonePath(i));
        if (!bone) return nullptr;
        found[static_cast<size_t>(i)] = bone;
    }
    // To a tenth of a millimetre: a piece turned in the world reads its bones back a hair off, and should
    // still share the mesh (and its picture) with the same piece standing straight.
    auto local = [&](const Transform &t) {
        const Vector3 p = transform().InverseTransformPoint(t.position());
        auto round = [](float v) { return std::round(v * 1e4f) / 1e4f; };
        return Vector3(round(p.x), round(p.y), round(p.z));
    };
    auto at = [&](int bone) { return local(*found[static_cast<size_t>(bone)]); };
    const DummyMesh::Joints j = DummyMesh::JointsFrom(at);
    std::vector<Vector3> places;
    for (const Ref<Transform> &link : chain) {
        const Transform *t = link.Get();
        if (!t) break;  // the chain stops at a missing link; bones below it would hang on nothing
        places.push_back(local(*t));
        found.push_back(link);
    }
    if (bones) *bones = std::move(found);
    return Cached(j, shells, places);
}

void GarmentSkin::OnCreate() {
    SkinnedMeshRenderer *renderer = GetComponent<SkinnedMeshRenderer>();
    if (!renderer) return;
    std::vector<Ref<Transform>> bones;
    MeshHandle mesh = Fit(&bones);
    if (!mesh) {
        Log::WarningOnce(DescribeForLog() + "|bones", DescribeForLog() + ": the skeleton lacks a bone of the dummy's; the garment is not built");
        return;
    }
    renderer->mesh = std::move(mesh);
    renderer->bones = std::move(bones);
    renderer->BindToCurrentPose();
}

MeshHandle GarmentSkin::MeshFor(const SceneObject &pieceRoot) {
    const GarmentSkin *skin = pieceRoot.GetComponent<GarmentSkin>();
    if (!skin) skin = pieceRoot.GetComponentInChildren<GarmentSkin>(true);
    return skin ? skin->Fit(nullptr) : nullptr;
}

void GarmentSkin::Describe(TypeInfo<GarmentSkin> &t) {
    t.Field("skeleton", &GarmentSkin::skeleton)
        .Field("shells", &GarmentSkin::shells)
        .Field("chain", &GarmentSkin::chain)
        .Check([](const GarmentSkin &g, ValidateContext &ctx) {
            if (!g.gameObject().GetComponent<SkinnedMeshRenderer>()) ctx.Fault("", "needs a SkinnedMeshRenderer on its object to dress");
            if (const Transform *root = g.skeleton.Get()) {
                for (int i = 0; i < DummyMesh::kBoneCount; ++i)
                    if (!root->Find(DummyMesh::BonePath(i)))
                        ctx.Fault("skeleton", "has no bone " + std::string(DummyMesh::BonePath(i)) + " below it");
            } else {
                ctx.Fault("skeleton", "must name the piece's copy of the dummy's skeleton (the object above Hips)");
            }
            if (g.shells.empty()) ctx.Fault("shells", "needs at least one shell: the garment would be empty");
            for (size_t i = 0; i < g.shells.size(); ++i) {
                const std::string at = "shells[" + std::to_string(i) + "].";
                for (const GarmentShell::Fault &f : g.shells[i].Faults()) ctx.Fault(at + f.field, f.message);
                if (g.shells[i].loose() && g.chain.empty())
                    ctx.Fault(at + "region", "a Cape or ScarfTail hangs on the chain: give at least one chain bone");
            }
            for (size_t i = 0; i < g.chain.size(); ++i)
                if (!g.chain[i].Get()) ctx.Fault("chain[" + std::to_string(i) + "]", "names no object");
        });
}

ARENA_DESCRIBED(GarmentSkin)

}  // namespace arena
