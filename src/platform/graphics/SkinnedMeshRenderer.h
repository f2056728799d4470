#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Mesh.h"
#include "platform/graphics/Material.h"
#include "platform/geometry/Mesh.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"

#include <cstdint>
#include <vector>

namespace arena {

/// Draws a mesh bent by bones: each vertex follows up to four of `bones` (Mesh::boneWeights index that
/// list). The mesh is modelled in this object's local space at the bind pose; the bind poses are taken
/// from the bones as they stand when first bound (OnEnable or Start, or the first skinning if the bones
/// arrive later), unless code gives them with SetBindPoses.
/// - Skinning runs on the CPU, into world-space vertices and normals that particles may emit from
///   (SurfaceSource), at most once a frame and only when someone reads them (the renderer, an
///   emitter): a headless run pays nothing for it. Nothing is allocated once the buffers exist.
/// - A bone that goes away leaves its vertices where they were last.
class SkinnedMeshRenderer : public Component, public SurfaceSource {
public:
    MeshHandle mesh;
    Material material;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;  // vertices without weights follow it (this object when unset)
    bool castShadows = true;
    bool receiveShadows = true;

    static void Describe(TypeInfo<SkinnedMeshRenderer> &t);

    /// One per bone: the bone's world-to-local matrix times this object's local-to-world, at bind time.
    void SetBindPoses(std::vector<Matrix4x4> poses);
    const std::vector<Matrix4x4> &bindPoses() const { return m_bindPoses; }
    /// Takes the bones' poses now as the pose the mesh was modelled in.
    void BindToCurrentPose();
    bool bound() const { return m_bound; }

    /// Moves the world vertices to the bones' current poses.
    void Skin();
    /// Skins unless that already happened this frame (the renderer calls it before drawing).
    void EnsureSkinned();

    /// Skinned to this frame's pose first, when that has not happened yet.
    const std::vector<Vector3> &WorldVertices() const override;
    const Mesh *SourceMesh() const override { return mesh.get(); }
    const std::vector<Vector3> &worldNormals() const;
    /// Around the skinned vertices.
    Bounds bounds() const;
    /// Bumped by every skinning, so an uploaded copy knows it is stale.
    std::uint32_t skinVersion() const { return m_skinVersion; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void TryBind();

    std::vector<Matrix4x4> m_bindPoses;
    Matrix4x4 m_rootBindPose = Matrix4x4::identity;  // root bone's world-to-local times ours, at bind time
    std::vector<Matrix4x4> m_skinMatrices;  // bone world matrix times bind pose, per bone; kept when a bone goes
    std::vector<Vector3> m_worldVertices;
    std::vector<Vector3> m_worldNormals;
    Bounds m_bounds;
    const Mesh *m_skinnedMesh = nullptr;
    long long m_skinnedFrame = -1;
    std::uint32_t m_skinVersion = 0;
    bool m_bound = false;
    bool m_givenBindPoses = false;
};

}  // namespace arena
