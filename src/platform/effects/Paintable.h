#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace arena {

class Mesh;
class Scene;
class Texture2D;
template <class T>
class TypeInfo;

/// A surface that takes paint: it gives the MeshRenderer (or SkinnedMeshRenderer, painted as its bones
/// pose it) on its object a texture of its own and stamps
/// soft discs of colour into it. StoreState keeps the pixels as the clean state and Undo goes back to
/// it, so a round can wipe the arena's graffiti in one call (UndoAll). The texture is made at Start or
/// at the first paint, whichever comes first.
class Paintable : public Component {
public:
    int textureSize = 256;           // texels a side when the material has no texture (one is copied as it is)
    Color baseColor = Color::white;  // the blank surface when the material has no texture
    /// A thin surface lying on this one with no collider of its own (a mat on the floor): paint that
    /// lands within its bounds (and kOverlayReach above or below them) goes onto it instead.
    Ref<Paintable> overlay;
    static constexpr float kOverlayReach = 0.05f;  // m

    static void Describe(TypeInfo<Paintable> &t);

    /// Paints where the mesh is nearest `worldPoint`; `radius` in metres on the surface. False without a
    /// renderer, a mesh with uv, or any triangle.
    bool PaintAtPoint(const Vector3 &worldPoint, float radius, const Color &color);
    /// Paints a disc at texture coordinates `uv` (0..1) of `radiusTexels`; colour alpha is the coverage.
    bool PaintAtUv(const Vector2 &uv, float radiusTexels, const Color &color);
    /// Keeps the pixels as they are now as the state Undo returns to.
    void StoreState();
    /// Returns the texture to the last stored state (the one it started with when none was stored).
    void Undo();

    /// What has been laid on since the last stored state: the texels that differ from it, their mean
    /// colour and their centre in texture coordinates. 0 (mean and centre untouched) when clean.
    int PaintedSinceStored(Color &mean, Vector2 &centreUv);
    /// The surface point whose texture coordinates are `uv`, in the world (as posed now for a skinned
    /// mesh); false when no triangle of the mesh covers `uv`.
    bool PointAtUv(const Vector2 &uv, Vector3 &worldPoint);

    /// The paint texture (created on first use); null without a MeshRenderer on this object.
    Texture2D *texture();

    static void StoreAll(Scene &scene);
    static void UndoAll(Scene &scene);

    void Start() override;

private:
    bool Prepare();
    /// The mesh and, for a skinned one, its vertices as posed in the world (null: use the mesh's own).
    const Mesh *Surface(const std::vector<Vector3> *&posed) const;

    std::shared_ptr<Texture2D> m_texture;  // the renderer's own copy; another one set since is taken over
    std::vector<std::uint8_t> m_stored;    // RGBA, as Texture2D keeps them
    bool m_warned = false;                 // about a missing renderer
};

}  // namespace arena
