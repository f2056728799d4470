#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

/// Picks uniformly distributed points on a moving mesh: a triangle chosen with a chance in proportion
/// to its area, then a uniform point inside it. The areas are summed once per Prepare, so a skinned
/// mesh is measured once per frame however many particles it emits.
class SurfaceSampler {
public:
    struct Point {
        Vector3 position;  // world
        Vector3 normal;    // world, unit: the front of the triangle
        Vector2 uv;        // where masks are read (the mesh's uv2, else its uv); zero when it has neither
    };

    /// Measures `source` as it is now; false (and nothing to sample) when it has no usable triangle.
    bool Prepare(const SurfaceSource &source);
    /// A random point of the surface measured by the last successful Prepare.
    Point Sample() const;
    bool hasUv() const { return m_hasUv; }

private:
    const std::vector<Vector3> *m_vertices = nullptr;
    const Mesh *m_mesh = nullptr;
    std::vector<float> m_cumulativeArea;  // per triangle, running total; kept between frames
    bool m_hasUv = false;
    const std::vector<Vector2> *m_maskUv = nullptr;  // the mesh's uv2 when it has them, else its uv
};

}  // namespace arena
