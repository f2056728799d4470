#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSpace.h"

namespace arena {

class Canvas;

/// Where a UI element sits inside its parent's rect; the hierarchy is the object's Transform's.
/// - The anchors (0..1 of the parent rect) give a reference box; sizeDelta is how much bigger the element
///   is than that box, anchoredPosition where its pivot sits relative to the pivot's spot in the box.
///   offsetMin/offsetMax are the same thing said as the distance of each corner from its anchor.
/// - The Transform's local scale scales the element (and everything inside) about its pivot; its
///   position and rotation play no part in UI layout.
/// - Only objects with a RectTransform below a Canvas are UI; anything else is skipped with its children.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;          // canvas units
    Vector2 sizeDelta{100.0f, 100.0f}; // canvas units

    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one - pivot); }
    /// Moves the lower-left corner only; the upper-right stays where it is.
    void SetOffsetMin(const Vector2 &value);
    /// Moves the upper-right corner only; the lower-left stays where it is.
    void SetOffsetMax(const Vector2 &value);
    /// Stretches over the whole parent with the given margins (left/bottom, right/top), canvas units.
    void Stretch(const Vector2 &marginMin = Vector2::zero, const Vector2 &marginMax = Vector2::zero);

    /// This element's box inside a parent box (both in the parent's layout coordinates).
    UiRect LayoutIn(const UiRect &parent) const;

    /// Size in canvas units, placed relative to the pivot (x = -pivot.x * width).
    UiRect rect() const;
    /// Where the element lies in its canvas's units, before any Transform scale.
    UiRect canvasRect() const;
    /// The final rect on screen, px, origin bottom left.
    UiRect screenRect() const;
    /// Screen px per canvas unit along x and y, here (canvas scale times Transform scales).
    Vector2 screenScale() const;
    /// Screen corners, px: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector2 (&corners)[4]) const;
    /// The root canvas this element lies under, or null when it is not (yet) on one.
    const Canvas *canvas() const;

    /// Everything above, worked out in one walk to the canvas.
    struct Placement {
        UiRect layout;  // layout coordinates of the canvas (canvas units)
        UiSpace space;  // layout coordinates to screen px
        const Canvas *canvas = nullptr;
    };
    Placement Place() const;
    /// The placement of a child laid out inside `parent`.
    Placement PlaceIn(const Placement &parent) const;

    static void Describe(TypeInfo<RectTransform> &t);
};

}  // namespace arena
