#pragma once

#include "platform/geometry/Mesh.h"
#include "platform/geometry/Texture2D.h"
#include "platform/graphics/Material.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

/// A small CPU renderer for pictures made where there is no GL context (headless runs, tests, start-up
/// before the window): opaque and blended triangles over a depth buffer, an orthographic camera, one
/// directional light with sky/ground ambient and a highlight, as the game's own shader lights them.
/// Draw at a multiple of the wanted size and Resolve down: that is the anti-aliasing.
class SoftwareRaster {
public:
    /// An orthographic view: what lies at `center` lands in the middle of the target, `pixelsPerUnit`
    /// target pixels per world unit. The basis is orthonormal; `forward` is the way the camera looks.
    struct View {
        Vector3 center;
        Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
        float pixelsPerUnit = 1.0f;
    };
    struct Lighting {
        Vector3 direction{0, -1, 0};  // the way the light travels (unit length)
        Color color = Color::white;
        Color ambientSky{0.45f, 0.47f, 0.52f, 1.0f};
        Color ambientGround{0.22f, 0.2f, 0.2f, 1.0f};
    };

    SoftwareRaster(int width, int height);  // cleared to transparent black

    int width() const { return m_width; }
    int height() const { return m_height; }
    View view;
    Lighting lighting;

    /// Draws `mesh` placed by `model` (its local-to-world matrix) in `material`. Faces are lit from
    /// whichever side the camera sees, so winding and culling do not matter.
    void Draw(const Mesh &mesh, const Matrix4x4 &model, const Material &material);

    /// The colour and coverage at a target pixel (bottom-left origin); alpha 0 where nothing was drawn.
    Color At(int x, int y) const { return m_color[Index(x, y)]; }
    /// Averages each `factor` x `factor` block of the target into one pixel (colour weighted by
    /// coverage, so edges do not darken; alpha is the coverage). Width and height divide by `factor`.
    Texture2D Resolve(int factor) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x); }
    Color Shade(const Material &material, Vector3 normal, Color vertexColor, float u, float v) const;

    int m_width = 0, m_height = 0;
    std::vector<Color> m_color;
    std::vector<float> m_depth;  // along view.forward; larger is farther
};

}  // namespace arena
