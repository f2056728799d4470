#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

/// A glowing ribbon through world points (lightning bolts, trails), turned to face the camera. It is
/// brightest along its middle line and fades to its edges; `additive` strips add light and need no
/// sorting, the others blend over what is behind.
class StripRenderer : public Component {
public:
    /// One corner of the ribbon as the renderer uploads it.
    struct Vertex {
        Vector3 position;
        Vector2 uv;  // u along the strip 0..1, v across it 0..1 (0.5 on the middle line)
        Color color;
    };

    std::vector<Vector3> points;  // world space, in order along the strip
    float width = 0.1f;           // units
    float endWidth = -1.0f;       // units at the last point; below 0: the same as width
    Color color{0.6f, 0.8f, 1.0f, 1.0f};
    Color endColor{0.6f, 0.8f, 1.0f, 1.0f};
    bool additive = true;

    static void Describe(TypeInfo<StripRenderer> &t);

    /// Two corners per point, side by side across the strip as seen from `viewer`, into `out` (cleared
    /// first, capacity kept); triangles join corners 2i, 2i+1, 2i+2, 2i+3. Nothing for fewer than 2 points.
    void BuildRibbon(const Vector3 &viewer, std::vector<Vertex> &out) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace arena
