#pragma once

#include "platform/core/Ref.h"
#include "platform/geometry/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace arena {

class SkinnedMeshRenderer;

/// A mesh as the GPU holds it: positions and normals in one buffer (rewritten for skins), uv and
/// colours in another, and the triangle indices.
struct GpuMesh {
    unsigned vao = 0;
    unsigned positions = 0;  // buffer of position + normal
    unsigned extras = 0;     // buffer of uv + colour
    unsigned indices = 0;
    int indexCount = 0;
    int vertexCount = 0;
};

/// Uploads meshes once per Mesh (shared meshes share the upload) and skins once per skinned renderer,
/// and frees what nobody draws any more. Needs the GL context current.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache &) = delete;
    GpuMeshCache &operator=(const GpuMeshCache &) = delete;

    /// The upload of `mesh`, made on first use; null for an empty mesh.
    const GpuMesh *Get(const MeshHandle &mesh);
    /// The skin's own buffers, brought up to its latest skinning.
    const GpuMesh *Get(const SkinnedMeshRenderer &skin);
    /// Frees uploads of meshes that are gone and of skins not drawn for a while.
    void Sweep(long long frame);
    void Clear();
    size_t uploads() const { return m_meshes.size() + m_skins.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    struct SkinEntry {
        Ref<SkinnedMeshRenderer> owner;
        std::weak_ptr<const Mesh> mesh;  // the skin's mesh when uploaded: another one needs new buffers
        std::uint32_t version = 0;
        long long lastFrame = 0;
        GpuMesh gpu;
    };

    void Upload(const Mesh &mesh, const std::vector<Vector3> *positions, const std::vector<Vector3> *normals,
                GpuMesh &gpu, bool dynamic);
    void WritePositions(const Mesh &mesh, const std::vector<Vector3> &positions, const std::vector<Vector3> *normals,
                        GpuMesh &gpu);
    static void Free(GpuMesh &gpu);

    std::unordered_map<const Mesh *, MeshEntry> m_meshes;
    std::unordered_map<const SkinnedMeshRenderer *, SkinEntry> m_skins;
    std::vector<float> m_floats;  // staging, reused
    std::vector<std::uint8_t> m_bytes;
    std::vector<Vector3> m_normals;
    long long m_frame = 0;
};

}  // namespace arena
