#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/geometry/Texture2D.h"
#include "platform/graphics/Material.h"
#include "platform/math/Matrix4x4.h"

#include <cstdint>
#include <span>
#include <vector>

namespace arena {

class PictureCache;
class SceneObject;
struct Template;

/// Pictures of object trees for menus, drawn on the CPU: every enabled MeshRenderer below the root, with
/// its own mesh, material and pose relative to the root, under one fixed camera (from the right side,
/// a little above and ahead, so a thing pointing along +z points right) and one fixed light, framed to
/// fill the square with a small margin, on a transparent background. A long thin thing is rolled to lie
/// along the rising diagonal, front up to the right, where a square has the most room.
/// - The root's own pose is left out: a template looks the same wherever its original sits.
/// - Objects switched off in the tree (muzzle flashes, spent pieces) are not drawn.
class TemplatePicture {
public:
    static constexpr int kVersion = 2;      // bump when the drawing changes, so stored pictures are redrawn
    static constexpr int kSupersample = 3;  // samples per pixel along each axis
    static constexpr float kMargin = 0.06f; // of the side, left clear on each edge
    static constexpr float kLongRatio = 2.5f;  // spread along the main axis over across it: "long"
    static constexpr float kDiagonal = 35.0f;  // degrees a long thing rises at

    /// A mesh drawn with the tree that no MeshRenderer of it holds (a skinned garment built for the picture).
    struct Extra {
        MeshHandle mesh;
        Material material;
        Matrix4x4 pose = Matrix4x4::identity;  // mesh space to the root's space
    };

    /// The picture of the tree under `root` and `extras`, `size` px square; null when there is no mesh.
    static TextureHandle Render(const SceneObject &root, int size, std::span<const Extra> extras = {});
    /// A digest of everything Render draws from (meshes, materials, textures, poses) with kVersion and
    /// `size`, so a stored picture can tell it is still the one Render would make.
    static std::uint64_t Digest(const SceneObject &root, int size, std::span<const Extra> extras = {});
    /// The picture of `tmpl`'s original, through `cache` when given: stored under the template's name,
    /// keyed by its file's text (when the scene's template library knows the file) and Digest.
    /// `part` (an object of the original, such as one of several poses the thing is shown in) is drawn
    /// instead of the whole original when given.
    static TextureHandle For(const Template &tmpl, PictureCache *cache, int size, const SceneObject *part = nullptr,
                             std::vector<Extra> extras = {});
};

}  // namespace arena
