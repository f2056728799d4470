/*
 * Derives bounds and normals from the vertex and triangle arrays, and checks that the arrays fit
 * together. The three methods do not call each other, so a mesh filled by hand is checked only
 * when its owner calls Validate.
 */
#include "platform/geometry/Mesh.h"

namespace arena {

Bounds Mesh::ComputeBounds() const {
    if (vertices.empty()) return Bounds(Vector3::zero, Vector3::zero);
    // Starts from a real vertex, so a mesh away from the origin does not get the origin in its
    // bounds.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3 &v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    Bounds b(Vector3::zero, Vector3::zero);
    b.SetMinMax(lo, hi);
    return b;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out of the front.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Added without normalizing: the cross product is twice the triangle's area long, so
        // larger triangles weigh more.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices without a usable triangle, or whose normals cancel out, point up instead of being
    // divided by zero.
    for (Vector3 &n : normals) n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up;
}

bool Mesh::Validate(std::string &error) const {
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0) return error = "the triangle list is not a multiple of 3", false;
    for (std::uint32_t i : triangles)
        if (i >= n) return error = "a triangle names vertex " + std::to_string(i) + " of " + std::to_string(n), false;
    // Empty optional arrays pass; a partly filled one does not.
    if (!normals.empty() && normals.size() != n) return error = "normals do not match the vertex count", false;
    if (!uv.empty() && uv.size() != n) return error = "uv do not match the vertex count", false;
    if (!colors.empty() && colors.size() != n) return error = "colours do not match the vertex count", false;
    if (!boneWeights.empty() && boneWeights.size() != n) return error = "bone weights do not match the vertex count", false;
    return true;
}

}  // namespace arena
