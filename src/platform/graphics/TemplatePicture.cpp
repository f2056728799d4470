#include "platform/graphics/TemplatePicture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/DataFiles.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/PictureCache.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace arena {

namespace {

struct Part {
    const Mesh *mesh;
    const Material *material;
    Matrix4x4 model;  // mesh space to root space
};

// Shown in the picture: enabled, on an object that is switched on, as is every object up to the root.
bool Shown(const MeshRenderer &r, const SceneObject &root) {
    if (!r.enabled() || !r.mesh) return false;
    for (const SceneObject *o = &r.gameObject(); o && o != &root;) {
        if (!o->activeSelf()) return false;
        const Transform *parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return true;
}

std::vector<Part> PartsOf(const SceneObject &root, std::span<const TemplatePicture::Extra> extras) {
    std::vector<Part> parts;
    const Matrix4x4 toRoot = root.transform().worldToLocalMatrix();
    for (const MeshRenderer *r : root.GetComponentsInChildren<MeshRenderer>(true))
        if (Shown(*r, root)) parts.push_back({r->mesh.get(), &r->material, toRoot * r->transform().localToWorldMatrix()});
    for (const TemplatePicture::Extra &e : extras)
        if (e.mesh) parts.push_back({e.mesh.get(), &e.material, e.pose});
    return parts;
}

// The fixed camera: looking at the thing from its right, 25° above and a little from the front.
SoftwareRaster::View FixedView() {
    SoftwareRaster::View v;
    const Vector3 toEye = Vector3(1.0f, 0.5f, 0.35f).normalized();
    v.forward = -toEye;
    v.right = Vector3::Cross(Vector3::up, v.forward).normalized();
    v.up = Vector3::Cross(v.forward, v.right).normalized();
    return v;
}

// The fixed light: from above, over the camera's left shoulder.
SoftwareRaster::Lighting FixedLight(const SoftwareRaster::View &v) {
    SoftwareRaster::Lighting l;
    const Vector3 toLight = (v.up * 0.8f - v.right * 0.45f - v.forward * 0.55f).normalized();
    l.direction = -toLight;
    l.color = Color(1.0f, 0.97f, 0.92f, 1.0f);
    return l;
}

class Fnv {
public:
    void Bytes(const void *data, size_t n) {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < n; ++i) {
            m_h ^= p[i];
            m_h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T &v) {
        Bytes(&v, sizeof v);
    }
    template <class T>
    void Array(const std::vector<T> &v) {
        Value(v.size());
        if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
    }
    void Text(const std::string &s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return m_h; }

private:
    std::uint64_t m_h = 1469598103934665603ull;
};

}  // namespace

TextureHandle TemplatePicture::Render(const SceneObject &root, int size, std::span<const Extra> extras) {
    const std::vector<Part> parts = PartsOf(root, extras);
    if (parts.empty() || size <= 0) return nullptr;
    const int side = size * kSupersample;
    SoftwareRaster raster(side, side);
    raster.view = FixedView();
    raster.lighting = FixedLight(raster.view);

    // A long thin thing (a gun, a sword) lies along the rising diagonal, its front up to the right, as
    // a square picture has most room that way: the camera rolls so the main axis of the drawn vertices,
    // as seen, rises at kDiagonal.
    {
        double sx = 0, sy = 0, n = 0;
        for (const Part &p : parts)
            for (const Vector3 &v : p.mesh->vertices) {
                const Vector3 w = p.model.MultiplyPoint3x4(v);
                sx += Vector3::Dot(w, raster.view.right), sy += Vector3::Dot(w, raster.view.up), ++n;
            }
        const double mx = sx / n, my = sy / n;
        double xx = 0, yy = 0, xy = 0;
        for (const Part &p : parts)
            for (const Vector3 &v : p.mesh->vertices) {
                const Vector3 w = p.model.MultiplyPoint3x4(v);
                const double x = Vector3::Dot(w, raster.view.right) - mx, y = Vector3::Dot(w, raster.view.up) - my;
                xx += x * x, yy += y * y, xy += x * y;
            }
        const double alpha = 0.5 * std::atan2(2.0 * xy, xx - yy);  // main axis, within ±90°: its front is right
        const double mean = 0.5 * (xx + yy), diff = std::sqrt(0.25 * (xx - yy) * (xx - yy) + xy * xy);
        const double along = mean + diff, across = std::max(mean - diff, 1e-12);
        if (along / across > kLongRatio * kLongRatio) {
            const float phi = static_cast<float>(alpha) - kDiagonal * 0.017453292f;
            const Vector3 right = raster.view.right, up = raster.view.up;
            raster.view.right = right * std::cos(phi) + up * std::sin(phi);
            raster.view.up = up * std::cos(phi) - right * std::sin(phi);
        }
    }

    // Framed on the drawn vertices themselves, not on boxes around them: a long thin gun seen at an
    // angle would otherwise sit small in a frame sized for its box's corners.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const Part &p : parts)
        for (const Vector3 &v : p.mesh->vertices) {
            const Vector3 w = p.model.MultiplyPoint3x4(v);
            const float x = Vector3::Dot(w, raster.view.right), y = Vector3::Dot(w, raster.view.up);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    const float extent = std::max({maxX - minX, maxY - minY, 1e-4f});
    raster.view.center = raster.view.right * ((minX + maxX) * 0.5f) + raster.view.up * ((minY + maxY) * 0.5f);
    raster.view.pixelsPerUnit = static_cast<float>(side) * (1.0f - 2.0f * kMargin) / extent;

    // Opaque first, so blended parts mix with what lies behind them.
    for (const Part &p : parts)
        if (!p.material->transparent) raster.Draw(*p.mesh, p.model, *p.material);
    for (const Part &p : parts)
        if (p.material->transparent) raster.Draw(*p.mesh, p.model, *p.material);
    return std::make_shared<Texture2D>(raster.Resolve(kSupersample));
}

std::uint64_t TemplatePicture::Digest(const SceneObject &root, int size, std::span<const Extra> extras) {
    Fnv h;
    h.Value(kVersion);
    h.Value(kSupersample);
    h.Value(size);
    for (const Part &p : PartsOf(root, extras)) {
        const Mesh &m = *p.mesh;
        h.Array(m.vertices);
        h.Array(m.normals);
        h.Array(m.uv);
        h.Array(m.colors);
        h.Array(m.triangles);
        h.Value(p.model);
        const Material &mat = *p.material;
        h.Value(mat.color);
        h.Value(mat.tiling);
        h.Value(mat.emission);
        h.Value(mat.unlit);
        h.Value(mat.transparent);
        h.Value(mat.smoothness);
        if (mat.texture) {
            h.Value(mat.texture->width());
            h.Array(mat.texture->pixels());
        }
    }
    return h.value();
}

TextureHandle TemplatePicture::For(const Template &tmpl, PictureCache *cache, int size, const SceneObject *part,
                                   std::vector<Extra> extras) {
    const SceneObject *original = tmpl.prototype();
    if (!original) return nullptr;
    const SceneObject *root = part ? part : original;
    if (!cache) return Render(*root, size, extras);
    Fnv h;
    h.Value(Digest(*root, size, extras));
    if (const TemplateLibrary *library = original->scene().GetSystem<TemplateLibrary>()) {
        std::string text, why;
        if (DataFiles::Read(library->FileFor(tmpl.name), text, why) == DataFiles::Status::Ok) h.Text(text);
    }
    return cache->Get(tmpl.name, h.value(), size, [root, size, extras = std::move(extras)] { return Render(*root, size, extras); });
}

}  // namespace arena
