#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace arena {

/// Up to four bones that move one vertex, with weights summing to 1.
struct BoneWeights {
    std::array<std::uint16_t, 4> bones{};
    std::array<float, 4> weights{};
};

/// Triangle geometry in the object's local space: what the renderer draws, what mesh colliders are
/// built from, and what particles can be emitted from. Shared between copies (hold it by MeshHandle).
struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;        // empty, or one per vertex
    std::vector<Vector2> uv;             // empty, or one per vertex
    /// Empty, or one per vertex: where emission masks are read, when they name regions other than the
    /// texture's (the dummy's skin: its paint atlas in uv, its body parts here).
    std::vector<Vector2> uv2;
    std::vector<Color> colors;           // empty, or one per vertex
    std::vector<std::uint32_t> triangles;  // three indices a triangle, clockwise seen from the front
    std::vector<BoneWeights> boneWeights;  // empty, or one per vertex (skinned meshes)

    size_t triangleCount() const { return triangles.size() / 3; }
    Bounds ComputeBounds() const;
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Whether indices are in range and per-vertex arrays have the vertex count; `error` says what is wrong.
    bool Validate(std::string &error) const;
};

using MeshHandle = std::shared_ptr<const Mesh>;

/// A source of world-space surface points that move (a skinned mesh); particles emit from it.
class SurfaceSource {
public:
    virtual ~SurfaceSource() = default;
    /// World-space vertex positions as of the last animation step, one per mesh vertex.
    virtual const std::vector<Vector3> &WorldVertices() const = 0;
    virtual const Mesh *SourceMesh() const = 0;
};

}  // namespace arena
