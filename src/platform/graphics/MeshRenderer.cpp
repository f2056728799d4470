#include "platform/graphics/MeshRenderer.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/MeshField.h"
#include "platform/graphics/RenderWorld.h"

#include <cmath>
#include <memory>

namespace arena {

void MeshRenderer::Describe(TypeInfo<MeshRenderer> &t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Check([](const MeshRenderer &r, ValidateContext &ctx) {
            if (r.material.smoothness < 0.0f || r.material.smoothness > 1.0f)
                ctx.Fault("material.smoothness", "must be 0..1 (0 matte, 1 glossy)");
        });
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), Vector3::zero);
    // Vertices are scanned again only when the handle points to another mesh; moving the object
    // reuses the local box.
    if (m_boundsMesh.lock() != mesh) {
        m_localBounds = mesh->ComputeBounds();
        m_boundsMesh = mesh;
    }
    // The box of the transformed box: each world axis gathers the absolute matrix entries.
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Vector3 c = m.MultiplyPoint3x4(m_localBounds.center);
    const Vector3 e = m_localBounds.extents;
    Vector3 ext;
    // A quarter turn about y takes extents (1, 2, 3) to (3, 2, 1).
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    return Bounds(c, ext * 2.0f);
}

Texture2D &MeshRenderer::UniqueTexture(int width, int height, Color fill) {
    // The null test matters: an empty texture handle would equal an expired m_ownTexture.
    if (material.texture && material.texture == m_ownTexture.lock()) return *material.texture;
    auto own = material.texture ? std::make_shared<Texture2D>(*material.texture) : std::make_shared<Texture2D>(width, height, fill);
    own->MarkChanged();
    material.texture = own;
    m_ownTexture = own;
    return *own;
}

void MeshRenderer::OnEnable() { RenderWorld::Of(scene()).Add(*this); }

void MeshRenderer::OnDisable() {
    if (RenderWorld *w = RenderWorld::Find(scene())) w->Remove(*this);
}

ARENA_DESCRIBED(MeshRenderer)

}  // namespace arena
