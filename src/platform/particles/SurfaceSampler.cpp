#include "platform/particles/SurfaceSampler.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace arena {

bool SurfaceSampler::Prepare(const SurfaceSource &source) {
    m_mesh = source.SourceMesh();
    m_vertices = &source.WorldVertices();
    m_cumulativeArea.clear();
    if (!m_mesh) return false;
    const std::vector<Vector3> &v = *m_vertices;
    const std::vector<std::uint32_t> &tri = m_mesh->triangles;
    // Masks are read at the second coordinates where a mesh has them (they name its regions).
    m_maskUv = m_mesh->uv2.size() == v.size() ? &m_mesh->uv2 : &m_mesh->uv;
    m_hasUv = m_maskUv->size() == v.size();
    const size_t count = tri.size() / 3;
    m_cumulativeArea.reserve(count);
    float total = 0.0f;
    for (size_t t = 0; t < count; ++t) {
        const std::uint32_t a = tri[3 * t], b = tri[3 * t + 1], c = tri[3 * t + 2];
        float area = 0.0f;
        if (a < v.size() && b < v.size() && c < v.size())
            area = 0.5f * Vector3::Cross(v[b] - v[a], v[c] - v[a]).magnitude();
        total += area;
        m_cumulativeArea.push_back(total);
    }
    return total > 0.0f;
}

SurfaceSampler::Point SurfaceSampler::Sample() const {
    const float total = m_cumulativeArea.back();
    const float pick = Random::Range(0.0f, total);
    // The first triangle whose running total passes the pick; zero-area ones are never chosen.
    auto it = std::upper_bound(m_cumulativeArea.begin(), m_cumulativeArea.end(), pick);
    if (it == m_cumulativeArea.end()) it = std::lower_bound(m_cumulativeArea.begin(), m_cumulativeArea.end(), total);
    const size_t t = static_cast<size_t>(it - m_cumulativeArea.begin());

    const std::vector<Vector3> &v = *m_vertices;
    const std::uint32_t ia = m_mesh->triangles[3 * t], ib = m_mesh->triangles[3 * t + 1], ic = m_mesh->triangles[3 * t + 2];
    // Folding the unit square onto the triangle with the square root keeps the density even.
    const float r1 = std::sqrt(Random::value()), r2 = Random::value();
    const float wa = 1.0f - r1, wb = r1 * (1.0f - r2), wc = r1 * r2;

    Point p;
    p.position = v[ia] * wa + v[ib] * wb + v[ic] * wc;
    p.normal = Vector3::Cross(v[ib] - v[ia], v[ic] - v[ia]).normalized();
    if (m_hasUv) {
        const std::vector<Vector2> &uv = *m_maskUv;
        p.uv = uv[ia] * wa + uv[ib] * wb + uv[ic] * wc;
    }
    return p;
}

}  // namespace arena
