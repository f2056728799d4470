#pragma once

#include "platform/ui/UiRect.h"

namespace arena {

/// How layout coordinates of one element (canvas units) map to screen px: a scale per axis and an
/// offset. The canvas contributes its scale factor, each element's Transform its local scale about
/// the element's pivot, so a punch-scaled button grows with everything inside it.
struct UiSpace {
    Vector2 scale = Vector2::one;  // screen px per layout unit
    Vector2 offset;                // px

    constexpr Vector2 Apply(const Vector2 &p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    /// Negative scales mirror the rect; the result is still given by its min corner and a positive size.
    constexpr UiRect Apply(const UiRect &r) const {
        const Vector2 a = Apply(r.min()), b = Apply(r.max());
        return UiRect::MinMax(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
    }
    /// This space with an extra scale `s` about `pivot` (a point in layout coordinates).
    constexpr UiSpace ScaledAbout(const Vector2 &pivot, const Vector2 &s) const {
        UiSpace out;
        out.scale = {scale.x * s.x, scale.y * s.y};
        out.offset = Apply(Vector2(pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y));
        return out;
    }
};

}  // namespace arena
