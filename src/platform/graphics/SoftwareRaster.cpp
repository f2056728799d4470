#include "platform/graphics/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arena {

namespace {

Color Mul(const Color &a, const Color &b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float Fract(float x) { return x - std::floor(x); }

struct Corner {
    float x, y, depth;
    Vector3 normal;
    Color color;
    float u, v;
};

}  // namespace

SoftwareRaster::SoftwareRaster(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_color(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), Color::clear),
      m_depth(m_color.size(), std::numeric_limits<float>::infinity()) {}

Color SoftwareRaster::Shade(const Material &material, Vector3 n, Color vertexColor, float u, float v) const {
    Color base = Mul(material.color, vertexColor);
    if (material.texture && material.texture->width() > 0)
        base = Mul(base, material.texture->GetPixelBilinear(Fract(u * material.tiling.x), Fract(v * material.tiling.y)));
    if (material.unlit) return {base.r + material.emission.r, base.g + material.emission.g, base.b + material.emission.b, base.a};

    n = n.normalized();
    const Vector3 toCamera = -view.forward;
    if (Vector3::Dot(n, toCamera) < 0.0f) n = -n;
    const Vector3 toLight = -lighting.direction;
    const float direct = std::max(Vector3::Dot(n, toLight), 0.0f);
    const float skyward = n.y * 0.5f + 0.5f;
    const Color ambient = Color::LerpUnclamped(lighting.ambientGround, lighting.ambientSky, skyward);
    const Vector3 halfway = (toLight + toCamera).normalized();
    const float shininess = 8.0f + (96.0f - 8.0f) * material.smoothness;
    const float highlight =
        std::pow(std::max(Vector3::Dot(n, halfway), 0.0f), shininess) * material.smoothness * 0.6f * direct;
    const float rim = std::pow(1.0f - std::max(Vector3::Dot(n, toCamera), 0.0f), 3.0f) * 0.12f;
    Color out;
    for (int i = 0; i < 3; ++i)
        out[i] = base[i] * (ambient[i] + lighting.color[i] * direct) + lighting.color[i] * highlight +
                 ambient[i] * rim + material.emission[i];
    out.a = base.a;
    return out;
}

void SoftwareRaster::Draw(const Mesh &mesh, const Matrix4x4 &model, const Material &material) {
    const size_t count = mesh.vertices.size();
    if (count == 0 || mesh.triangles.size() < 3) return;
    const Matrix4x4 normalMatrix = model.inverse().transpose();
    const bool hasNormals = mesh.normals.size() == count;
    const bool hasUv = mesh.uv.size() == count;
    const bool hasColors = mesh.colors.size() == count;
    const float halfW = static_cast<float>(m_width) * 0.5f, halfH = static_cast<float>(m_height) * 0.5f;

    std::vector<Corner> corners(count);
    std::vector<Vector3> world(count);
    for (size_t i = 0; i < count; ++i) {
        world[i] = model.MultiplyPoint3x4(mesh.vertices[i]);
        const Vector3 d = world[i] - view.center;
        Corner &c = corners[i];
        c.x = Vector3::Dot(d, view.right) * view.pixelsPerUnit + halfW;
        c.y = Vector3::Dot(d, view.up) * view.pixelsPerUnit + halfH;
        c.depth = Vector3::Dot(d, view.forward);
        c.normal = hasNormals ? normalMatrix.MultiplyVector(mesh.normals[i]) : Vector3::zero;
        c.color = hasColors ? mesh.colors[i] : Color::white;
        c.u = hasUv ? mesh.uv[i].x : 0.0f;
        c.v = hasUv ? mesh.uv[i].y : 0.0f;
    }

    const bool blend = material.transparent;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::uint32_t i0 = mesh.triangles[t], i1 = mesh.triangles[t + 1], i2 = mesh.triangles[t + 2];
        if (i0 >= count || i1 >= count || i2 >= count) continue;
        const Corner &a = corners[i0], &b = corners[i1], &c = corners[i2];
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-8f) continue;
        const Vector3 faceNormal = Vector3::Cross(world[i1] - world[i0], world[i2] - world[i0]);

        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        const float inv = 1.0f / area;
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // Barycentric weights; dividing by the signed area makes either winding positive inside.
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * inv;
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * inv;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                const float depth = a.depth * wa + b.depth * wb + c.depth * wc;
                const size_t at = Index(x, y);
                if (depth >= m_depth[at]) continue;
                const Vector3 n = hasNormals ? a.normal * wa + b.normal * wb + c.normal * wc : faceNormal;
                Color vc = Color::white;
                if (hasColors)
                    for (int i = 0; i < 4; ++i) vc[i] = a.color[i] * wa + b.color[i] * wb + c.color[i] * wc;
                Color shaded = Shade(material, n, vc, a.u * wa + b.u * wb + c.u * wc, a.v * wa + b.v * wb + c.v * wc);
                if (blend) {
                    // Blended surfaces leave the depth alone, so what lies behind them still draws.
                    const Color under = m_color[at];
                    const float alpha = std::clamp(shaded.a, 0.0f, 1.0f);
                    const float outA = alpha + under.a * (1.0f - alpha);
                    Color mixed;
                    for (int i = 0; i < 3; ++i)
                        mixed[i] = outA > 0.0f ? (shaded[i] * alpha + under[i] * under.a * (1.0f - alpha)) / outA : 0.0f;
                    mixed.a = outA;
                    m_color[at] = mixed;
                } else {
                    shaded.a = 1.0f;
                    m_color[at] = shaded;
                    m_depth[at] = depth;
                }
            }
        }
    }
}

Texture2D SoftwareRaster::Resolve(int factor) const {
    factor = std::max(1, factor);
    const int w = m_width / factor, h = m_height / factor;
    Texture2D out(w, h, Color::clear);
    std::vector<std::uint8_t> &px = out.pixels();
    const float samples = static_cast<float>(factor * factor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    const Color &c = m_color[Index(x * factor + sx, y * factor + sy)];
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    cover += c.a;
                }
            const float k = cover > 0.0f ? 1.0f / cover : 0.0f;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            px[i] = byte(r * k);
            px[i + 1] = byte(g * k);
            px[i + 2] = byte(b * k);
            px[i + 3] = byte(cover / samples);
        }
    out.MarkChanged();
    return out;
}

}  // namespace arena
