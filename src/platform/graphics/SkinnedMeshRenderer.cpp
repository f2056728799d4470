#include "platform/graphics/SkinnedMeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/MeshField.h"
#include "platform/graphics/RenderWorld.h"

#include <string>
#include <utility>

namespace arena {

void SkinnedMeshRenderer::Describe(TypeInfo<SkinnedMeshRenderer> &t) {
    t.Field("mesh", &SkinnedMeshRenderer::mesh)
        .Field("material", &SkinnedMeshRenderer::material)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("castShadows", &SkinnedMeshRenderer::castShadows)
        .Field("receiveShadows", &SkinnedMeshRenderer::receiveShadows)
        .Check([](const SkinnedMeshRenderer &r, ValidateContext &ctx) {
            if (!r.mesh) return;  // code may build the mesh at run time
            // Slots without weight may hold a stray index, because Skin passes over them too. The
            // first bad index ends the check.
            for (const BoneWeights &w : r.mesh->boneWeights)
                for (int k = 0; k < 4; ++k)
                    if (w.weights[k] > 0.0f && w.bones[k] >= r.bones.size())
                        return ctx.Fault("bones", "the mesh names bone " + std::to_string(w.bones[k]) + " but only " +
                                                      std::to_string(r.bones.size()) + " bones are listed");
        });
}

void SkinnedMeshRenderer::SetBindPoses(std::vector<Matrix4x4> poses) {
    m_bindPoses = std::move(poses);
    m_givenBindPoses = true;
    m_bound = true;
    // The given poses cover only the bones; the root's is still read from where rootBone and this
    // object stand during this call.
    m_rootBindPose = rootBone.Get() ? rootBone->worldToLocalMatrix() * transform().localToWorldMatrix() : Matrix4x4::identity;
    // Emptied so that the next Skin rebuilds the list and no matrix made with the old bind poses
    // survives for a bone that is gone.
    m_skinMatrices.clear();
}

void SkinnedMeshRenderer::BindToCurrentPose() {
    const Matrix4x4 self = transform().localToWorldMatrix();
    m_bindPoses.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform *bone = bones[i].Get();
        // Takes a point from mesh space through the world into the bone's space. With this object
        // at x = 2 and the bone at x = 3, a vertex at local 1.5 lies 0.5 from the bone; when the
        // bone moves to 5, the vertex lands at 5.5. A null bone gets identity to keep the indices
        // aligned.
        m_bindPoses[i] = bone ? bone->worldToLocalMatrix() * self : Matrix4x4::identity;
    }
    m_rootBindPose = rootBone.Get() ? rootBone->worldToLocalMatrix() * self : Matrix4x4::identity;
    m_givenBindPoses = false;
    m_bound = true;
    m_skinMatrices.clear();
}

// A binding holds while its pose count equals the bone count. Swapping one bone for another
// therefore keeps the old poses, while adding one rebinds the whole list to the pose of that
// moment. With neither bones nor a root nothing is bound, and a later call tries again.
void SkinnedMeshRenderer::TryBind() {
    if (m_givenBindPoses && m_bindPoses.size() == bones.size()) return;
    if (m_bound && m_bindPoses.size() == bones.size()) return;
    if (bones.empty() && !rootBone.Get()) return;
    BindToCurrentPose();
}

void SkinnedMeshRenderer::Skin() {
    m_skinnedFrame = scene().frameCount();
    if (!mesh) {
        m_worldVertices.clear();
        m_worldNormals.clear();
        return;
    }
    TryBind();
    if (m_givenBindPoses && m_bindPoses.size() != bones.size())
        Log::WarningOnce(DescribeForLog() + "|bindposes", DescribeForLog() + ": " + std::to_string(m_bindPoses.size()) +
                                                              " bind poses for " + std::to_string(bones.size()) + " bones");

    // Vertices without weights ride on the root bone (or this object) as they did at bind time.
    const Matrix4x4 rigid = rootBone.Get() ? rootBone->localToWorldMatrix() * m_rootBindPose : transform().localToWorldMatrix();

    // Refilled only after a rebind or a change in bone count. Otherwise a null bone keeps its last
    // matrix, which holds its vertices in place; one missing from the start moves rigidly.
    if (m_skinMatrices.size() != bones.size()) m_skinMatrices.assign(bones.size(), rigid);
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform *bone = bones[i].Get();
        if (bone && i < m_bindPoses.size()) m_skinMatrices[i] = bone->localToWorldMatrix() * m_bindPoses[i];
    }

    const Mesh &m = *mesh;
    const size_t n = m.vertices.size();
    m_worldVertices.resize(n);
    m_worldNormals.resize(n);
    // Weights count only when there is one entry per vertex; otherwise the whole mesh moves as one
    // rigid piece.
    const bool weighted = m.boneWeights.size() == n && !bones.empty();
    const bool hasNormals = m.normals.size() == n;
    Vector3 lo, hi;
    for (size_t v = 0; v < n; ++v) {
        const Vector3 &p = m.vertices[v];
        const Vector3 normal = hasNormals ? m.normals[v] : Vector3::up;
        Vector3 outP, outN;
        float total = 0.0f;
        if (weighted) {
            const BoneWeights &w = m.boneWeights[v];
            for (int k = 0; k < 4; ++k) {
                const float weight = w.weights[k];
                if (weight <= 0.0f || w.bones[k] >= m_skinMatrices.size()) continue;
                const Matrix4x4 &s = m_skinMatrices[w.bones[k]];
                outP += s.MultiplyPoint3x4(p) * weight;
                outN += s.MultiplyVector(normal) * weight;
                total += weight;
            }
        }
        // Makes up for skipped slots and weights that do not sum to 1: 0.5 and 0.25 total 0.75 and
        // act as 2/3 and 1/3. The normal needs no division, since it is normalized below.
        if (total > 0.0f) {
            outP /= total;
        } else {
            outP = rigid.MultiplyPoint3x4(p);
            outN = rigid.MultiplyVector(normal);
        }
        m_worldVertices[v] = outP;
        m_worldNormals[v] = outN.normalized();
        // Starting both corners at the first vertex keeps the world origin from stretching the
        // bounds.
        if (v == 0) lo = hi = outP;
        lo = Vector3::Min(lo, outP);
        hi = Vector3::Max(hi, outP);
    }
    m_bounds.SetMinMax(lo, hi);
    m_skinnedMesh = mesh.get();
    ++m_skinVersion;
}

void SkinnedMeshRenderer::EnsureSkinned() {
    // A mesh swapped within the frame is skinned again, but a bone moved after the frame's first
    // read shows only next frame unless Skin is called directly.
    if (m_skinnedFrame != scene().frameCount() || m_skinnedMesh != mesh.get()) Skin();
}

void SkinnedMeshRenderer::OnEnable() {
    TryBind();
    RenderWorld::Of(scene()).Add(*this);
}

// Catches bones or a root assigned after OnEnable found nothing to bind.
void SkinnedMeshRenderer::Start() { TryBind(); }

// Reading is what skins: the cached pose is part of the value, not of the object's state.
const std::vector<Vector3> &SkinnedMeshRenderer::WorldVertices() const {
    const_cast<SkinnedMeshRenderer *>(this)->EnsureSkinned();
    return m_worldVertices;
}

const std::vector<Vector3> &SkinnedMeshRenderer::worldNormals() const {
    const_cast<SkinnedMeshRenderer *>(this)->EnsureSkinned();
    return m_worldNormals;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const_cast<SkinnedMeshRenderer *>(this)->EnsureSkinned();
    return m_bounds;
}

void SkinnedMeshRenderer::OnDisable() {
    if (RenderWorld *w = RenderWorld::Find(scene())) w->Remove(*this);
}

ARENA_DESCRIBED(SkinnedMeshRenderer)

}  // namespace arena
