#include "platform/effects/Paintable.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/geometry/Texture2D.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace arena {

namespace {

// The infinite start lets the first usable triangle win, and still being infinite after the search
// means there was none.
struct Nearest {
    float sqrDistance = Mathf::Infinity;
    size_t triangle = 0;
    float u = 1.0f, v = 0.0f, w = 0.0f;  // barycentric weights of the triangle's three corners
};

// The point of triangle abc nearest p, as barycentric weights (Ericson, Real-Time Collision Detection 5.1.5).
void ClosestOnTriangle(const Vector3 &p, const Vector3 &a, const Vector3 &b, const Vector3 &c, float &u, float &v,
                       float &w) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // Behind both edges that leave a, so corner a is nearest. The tests for b and c below work the
    // same way.
    if (d1 <= 0.0f && d2 <= 0.0f) { u = 1, v = 0, w = 0; return; }
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) { u = 0, v = 1, w = 0; return; }
    // vc, vb and va are the unscaled weights of c, b and a. One at or below zero puts p outside
    // the edge opposite that corner, and the nearest point may then lie on that edge.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, so t is 4 /
        // 16 = 0.25 and the nearest point is (1,0,0).
        const float t = d1 / (d1 - d3);
        u = 1 - t, v = t, w = 0;
        return;
    }
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) { u = 0, v = 0, w = 1; return; }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        const float t = d2 / (d2 - d6);
        u = 1 - t, v = 0, w = t;
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        const float t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        u = 0, v = 1 - t, w = t;
        return;
    }
    // p projects inside the triangle, so dividing by the sum makes the weights add up to 1. For p
    // (1,1,0) in the same triangle, va, vb, vc are 128, 64, 64, giving 0.5, 0.25, 0.25.
    const float denom = va + vb + vc;
    if (std::fabs(denom) < 1e-20f) { u = 1, v = 0, w = 0; return; }  // a sliver: any corner will do
    v = vb / denom;
    w = vc / denom;
    u = 1.0f - v - w;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// One channel moved toward `to` by coverage `a`.
std::uint8_t Blend(std::uint8_t from, float to, float a) {
    // Blends in 0..1 and rounds back to a byte: from 0 toward 1 at coverage 0.5 gives 127.5,
    // stored as 128.
    const float f = static_cast<float>(from) / 255.0f;
    return ToByte(f + (to - f) * a);
}

}  // namespace

void Paintable::Describe(TypeInfo<Paintable> &t) {
    t.Field("textureSize", &Paintable::textureSize)
        .Field("baseColor", &Paintable::baseColor)
        .Field("overlay", &Paintable::overlay)
        .Method("StoreState", &Paintable::StoreState)
        .Method("Undo", &Paintable::Undo)
        .Check([](const Paintable &p, ValidateContext &ctx) {
            if (p.textureSize < 1 || p.textureSize > 4096) ctx.Fault("textureSize", "must be 1..4096 (256 is plenty)");
        });
}

// Not at OnCreate: code that adds the component sets textureSize and baseColor right after.
void Paintable::Start() { Prepare(); }

bool Paintable::Prepare() {
    Material *material = nullptr;
    MeshRenderer *r = gameObject().GetComponent<MeshRenderer>();
    SkinnedMeshRenderer *skin = r ? nullptr : gameObject().GetComponent<SkinnedMeshRenderer>();
    if (r) material = &r->material;
    else if (skin) material = &skin->material;
    if (!material) {
        if (!m_warned)
            Log::WarningOnce(DescribeForLog() + ".renderer",
                             DescribeForLog() + ": needs a MeshRenderer or SkinnedMeshRenderer on the same object to paint");
        m_warned = true;  // a brush sprays every frame: no message string built each time
        return false;
    }
    if (m_texture && material->texture == m_texture) return true;
    const int size = std::clamp(textureSize, 1, 4096);
    Color blank = baseColor;
    if (!material->texture) {
        // The material's colour tints its texture: kept there, blue paint on an orange mat would come
        // out brown. So the surface's colour goes into the blank texture and the tint to white.
        blank = Color(baseColor.r * material->color.r, baseColor.g * material->color.g, baseColor.b * material->color.b,
                      baseColor.a);
        material->color = Color(1.0f, 1.0f, 1.0f, material->color.a);
    }
    if (r) {
        r->UniqueTexture(size, size, blank);
    } else {
        auto own = material->texture ? std::make_shared<Texture2D>(*material->texture)
                                     : std::make_shared<Texture2D>(size, size, blank);
        own->MarkChanged();
        material->texture = own;
    }
    m_texture = material->texture;
    // A fresh texture is clean: Undo before any StoreState wipes back to it.
    m_stored = m_texture->pixels();
    return true;
}

Texture2D *Paintable::texture() { return Prepare() ? m_texture.get() : nullptr; }

bool Paintable::PaintAtPoint(const Vector3 &worldPoint, float radius, const Color &color) {
    if (Paintable *top = overlay.Get(); top && top != this)
        if (const MeshRenderer *r = top->gameObject().GetComponent<MeshRenderer>()) {
            Bounds reach = r->bounds();
            reach.Expand(2.0f * kOverlayReach);
            if (reach.Contains(worldPoint)) return top->PaintAtPoint(worldPoint, radius, color);
        }
    if (!Prepare()) return false;
    // A skinned surface is searched in the world, where its bones have bent it this frame; a plain
    // mesh in its own space, so nothing has to be moved per vertex.
    const std::vector<Vector3> *posed = nullptr;
    const Mesh *mesh = Surface(posed);
    if (!mesh || mesh->uv.size() != mesh->vertices.size() || mesh->triangleCount() == 0) return false;
    if (posed && posed->size() != mesh->vertices.size()) return false;

    const Vector3 local = posed ? worldPoint : transform().InverseTransformPoint(worldPoint);
    const auto &tri = mesh->triangles;
    const auto &verts = posed ? *posed : mesh->vertices;
    Nearest best;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (tri[i] >= verts.size() || tri[i + 1] >= verts.size() || tri[i + 2] >= verts.size()) continue;
        const Vector3 &a = verts[tri[i]], &b = verts[tri[i + 1]], &c = verts[tri[i + 2]];
        float u, v, w;
        ClosestOnTriangle(local, a, b, c, u, v, w);
        const float d = (a * u + b * v + c * w - local).sqrMagnitude();
        if (d < best.sqrDistance) best = Nearest{d, i, u, v, w};
    }
    if (best.sqrDistance == Mathf::Infinity) return false;

    const size_t i = best.triangle;
    const Vector2 &ta = mesh->uv[tri[i]], &tb = mesh->uv[tri[i + 1]], &tc = mesh->uv[tri[i + 2]];
    const Vector2 uv(ta.x * best.u + tb.x * best.v + tc.x * best.w, ta.y * best.u + tb.y * best.v + tc.y * best.w);

    // Texels per metre from how much texture the triangle covers for its size in the world.
    const Vector3 wa = posed ? verts[tri[i]] : transform().TransformPoint(verts[tri[i]]);
    const Vector3 wb = posed ? verts[tri[i + 1]] : transform().TransformPoint(verts[tri[i + 1]]);
    const Vector3 wc = posed ? verts[tri[i + 2]] : transform().TransformPoint(verts[tri[i + 2]]);
    const float worldArea = Vector3::Cross(wb - wa, wc - wa).magnitude() * 0.5f;
    const float w = static_cast<float>(m_texture->width()), h = static_cast<float>(m_texture->height());
    const float texelArea =
        std::fabs((tb.x - ta.x) * w * (tc.y - ta.y) * h - (tc.x - ta.x) * w * (tb.y - ta.y) * h) * 0.5f;
    const float texelsPerMetre = worldArea > 1e-12f ? std::sqrt(texelArea / worldArea) : 0.0f;
    return PaintAtUv(uv, radius * texelsPerMetre, color);
}

const Mesh *Paintable::Surface(const std::vector<Vector3> *&posed) const {
    posed = nullptr;
    if (const MeshRenderer *r = gameObject().GetComponent<MeshRenderer>()) return r->mesh.get();
    if (const SkinnedMeshRenderer *skin = gameObject().GetComponent<SkinnedMeshRenderer>()) {
        posed = &skin->WorldVertices();
        return skin->mesh.get();
    }
    return nullptr;
}

int Paintable::PaintedSinceStored(Color &mean, Vector2 &centreUv) {
    if (!Prepare()) return 0;
    const auto &px = m_texture->pixels();
    if (m_stored.size() != px.size()) return 0;
    const int w = m_texture->width(), h = m_texture->height();
    double r = 0, g = 0, b = 0, u = 0, v = 0;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            if (px[i] == m_stored[i] && px[i + 1] == m_stored[i + 1] && px[i + 2] == m_stored[i + 2]) continue;
            r += px[i], g += px[i + 1], b += px[i + 2];
            u += (x + 0.5) / w, v += (y + 0.5) / h;
            ++count;
        }
    if (count == 0) return 0;
    const double n = count;
    mean = Color(static_cast<float>(r / n / 255.0), static_cast<float>(g / n / 255.0), static_cast<float>(b / n / 255.0), 1.0f);
    centreUv = Vector2(static_cast<float>(u / n), static_cast<float>(v / n));
    return count;
}

bool Paintable::PointAtUv(const Vector2 &uv, Vector3 &worldPoint) {
    const std::vector<Vector3> *posed = nullptr;
    const Mesh *mesh = Surface(posed);
    if (!mesh || mesh->uv.size() != mesh->vertices.size()) return false;
    const auto &verts = posed && posed->size() == mesh->vertices.size() ? *posed : mesh->vertices;
    const auto &tri = mesh->triangles;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (tri[i] >= verts.size() || tri[i + 1] >= verts.size() || tri[i + 2] >= verts.size()) continue;
        const Vector2 &a = mesh->uv[tri[i]], &b = mesh->uv[tri[i + 1]], &c = mesh->uv[tri[i + 2]];
        const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(det) < 1e-12f) continue;
        const float wb = ((uv.x - a.x) * (c.y - a.y) - (c.x - a.x) * (uv.y - a.y)) / det;
        const float wc = ((b.x - a.x) * (uv.y - a.y) - (uv.x - a.x) * (b.y - a.y)) / det;
        const float wa = 1.0f - wb - wc;
        constexpr float kEdge = -1e-4f;  // a point on a shared edge belongs to either side
        if (wa < kEdge || wb < kEdge || wc < kEdge) continue;
        const Vector3 p = verts[tri[i]] * wa + verts[tri[i + 1]] * wb + verts[tri[i + 2]] * wc;
        worldPoint = posed ? p : transform().TransformPoint(p);
        return true;
    }
    return false;
}

bool Paintable::PaintAtUv(const Vector2 &uv, float radiusTexels, const Color &color) {
    if (!Prepare()) return false;
    Texture2D &tex = *m_texture;
    const int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0) return false;
    // Never so small that a fine spray leaves no mark: a disc of half a texel can fall between the
    // centres of four texels (0.71 from each) and colour none of them.
    const float radius = std::max(radiusTexels, 0.75f);
    const float cx = uv.x * static_cast<float>(w), cy = uv.y * static_cast<float>(h);
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(cy + radius)));
    if (x0 > x1 || y0 > y1) return false;

    const float coverage = Mathf::Clamp01(color.a);
    auto &px = tex.pixels();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d >= 1.0f) continue;
            // Solid inner half, then a smooth fade to the rim: a sprayed dot, not a hard-edged sticker.
            const float edge = d <= 0.5f ? 1.0f : 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (d - 0.5f) * 2.0f);
            const float a = coverage * edge;
            std::uint8_t *p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = Blend(p[0], color.r, a);
            p[1] = Blend(p[1], color.g, a);
            p[2] = Blend(p[2], color.b, a);
            p[3] = Blend(p[3], 1.0f, a);
        }
    tex.MarkChanged();
    return true;
}

void Paintable::StoreState() {
    if (Prepare()) m_stored = m_texture->pixels();  // capacity is kept, so storing every round does not allocate
}

void Paintable::Undo() {
    // The sizes must match, or the copy below would run past the texture's pixels.
    if (!Prepare() || m_stored.size() != m_texture->pixels().size()) return;
    std::copy(m_stored.begin(), m_stored.end(), m_texture->pixels().begin());
    m_texture->MarkChanged();
}

// Also creates the texture of a Paintable that has not been prepared yet.
void Paintable::StoreAll(Scene &scene) {
    for (Paintable *p : scene.FindObjectsOfType<Paintable>()) p->StoreState();
}

void Paintable::UndoAll(Scene &scene) {
    for (Paintable *p : scene.FindObjectsOfType<Paintable>()) p->Undo();
}

ARENA_DESCRIBED(Paintable)

}  // namespace arena
