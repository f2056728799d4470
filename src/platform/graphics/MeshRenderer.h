#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Mesh.h"
#include "platform/graphics/Material.h"
#include "platform/geometry/Mesh.h"
#include "platform/math/Bounds.h"

#include <memory>

namespace arena {

/// Draws a mesh at its object's pose (scale included) with a material of its own; without a mesh (code
/// may build one at run time) it draws nothing.
/// - `material` may change at any time (colour, texture); a texture's pixels may change too, as long
///   as the change is marked (Texture2D::MarkChanged, done by SetPixel), so the upload is redone.
class MeshRenderer : public Component {
public:
    MeshHandle mesh;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    static void Describe(TypeInfo<MeshRenderer> &t);

    /// The world-space box around the mesh as posed now (empty at the object's position without a mesh).
    Bounds bounds() const;
    /// A texture only this renderer draws with, to paint into: a copy of the shared one, or a new one of
    /// `width` x `height` in `fill` when the material had none. Later calls return the same texture.
    Texture2D &UniqueTexture(int width = 256, int height = 256, Color fill = Color::white);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<Texture2D> m_ownTexture;  // what UniqueTexture made; a texture set since is not ours
    mutable std::weak_ptr<const Mesh> m_boundsMesh;  // the mesh m_localBounds belongs to
    mutable Bounds m_localBounds;
};

}  // namespace arena
