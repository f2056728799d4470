#include "platform/puppet/DummySkin.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/puppet/DummyMesh.h"

#include <memory>
#include <string>

namespace arena {

namespace {

// Compares all 16 joints, 4 on the trunk and 6 on each side; one difference is enough to require
// another mesh.
bool SameJoints(const DummyMesh::Joints &a, const DummyMesh::Joints &b) {
    bool same = a.hips == b.hips && a.spine == b.spine && a.chest == b.chest && a.head == b.head;
    for (int s = 0; s < 2; ++s)
        same = same && a.shoulder[s] == b.shoulder[s] && a.elbow[s] == b.elbow[s] && a.wrist[s] == b.wrist[s] &&
               a.hip[s] == b.hip[s] && a.knee[s] == b.knee[s] && a.ankle[s] == b.ankle[s];
    return same;
}

}  // namespace

void DummySkin::Describe(TypeInfo<DummySkin> &t) {
    // Reports a missing renderer during validation, because Dress returns without a message in
    // that case.
    t.Field("model", &DummySkin::model).Check([](const DummySkin &s, ValidateContext &ctx) {
        if (!s.gameObject().GetComponent<SkinnedMeshRenderer>())
            ctx.Fault("", "needs a SkinnedMeshRenderer on its object to dress");
    });
}

void DummySkin::OnCreate() { Dress(); }

void DummySkin::Dress() {
    SkinnedMeshRenderer *renderer = GetComponent<SkinnedMeshRenderer>();
    const Transform *root = model.Get() ? model.Get() : transform().parent();
    if (!renderer || !root) return;
    std::vector<Ref<Transform>> bones(DummyMesh::kBoneCount);
    for (int i = 0; i < DummyMesh::kBoneCount; ++i) {
        Transform *bone = root->Find(DummyMesh::BonePath(i));
        if (!bone) {
            Log::WarningOnce(DescribeForLog() + "|bones", DescribeForLog() + ": the model has no bone " +
                                                              std::string(DummyMesh::BonePath(i)) + "; the dummy stays undressed");
            return;
        }
        bones[static_cast<size_t>(i)] = bone;
    }
    auto at = [&](int bone) { return transform().InverseTransformPoint(bones[static_cast<size_t>(bone)]->position()); };
    const DummyMesh::Joints j = DummyMesh::JointsFrom(at);
    // Every dummy of the same build shares one skin.
    static DummyMesh::Joints s_joints;
    static std::weak_ptr<const Mesh> s_mesh;
    MeshHandle mesh = s_mesh.lock();
    if (!mesh || !SameJoints(j, s_joints)) {
        mesh = std::make_shared<const Mesh>(DummyMesh::Build(j));
        s_mesh = mesh;
        s_joints = j;
    }
    renderer->mesh = mesh;
    renderer->bones = std::move(bones);
    renderer->BindToCurrentPose();
}

ARENA_DESCRIBED(DummySkin)

}  // namespace arena
