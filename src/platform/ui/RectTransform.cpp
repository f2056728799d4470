#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/ui/Canvas.h"

namespace arena {

void RectTransform::SetOffsetMin(const Vector2 &value) {
    // Size and pivot move together so that offsetMax() stays put: with pivot 0.5, size 100 and
    // position 0, raising offsetMin from -50 to -30 gives size 80 and position 10, still ending at
    // 50.
    const Vector2 shift = value - offsetMin();
    sizeDelta -= shift;
    anchoredPosition += Vector2::Scale(shift, Vector2::one - pivot);
}

void RectTransform::SetOffsetMax(const Vector2 &value) {
    const Vector2 shift = value - offsetMax();
    sizeDelta += shift;
    anchoredPosition += Vector2::Scale(shift, pivot);
}

void RectTransform::Stretch(const Vector2 &marginMin, const Vector2 &marginMax) {
    anchorMin = Vector2::zero;
    anchorMax = Vector2::one;
    SetOffsetMin(marginMin);
    // Offsets point right and up, so an inward margin at the top right is negative.
    SetOffsetMax(-marginMax);
}

UiRect RectTransform::LayoutIn(const UiRect &parent) const {
    const Vector2 box = Vector2::Scale(anchorMax - anchorMin, parent.size());
    const Vector2 size = box + sizeDelta;
    // The pivot's spot is taken inside the anchor box. With the default anchors and pivot in a 400
    // x 300 parent at the origin, it is (200, 150), and a 100 x 100 element starts at (150, 100).
    const Vector2 anchorAtPivot = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    const Vector2 pivotAt = parent.min() + Vector2::Scale(anchorAtPivot, parent.size()) + anchoredPosition;
    const Vector2 min = pivotAt - Vector2::Scale(pivot, size);
    return {min.x, min.y, size.x, size.y};
}

RectTransform::Placement RectTransform::PlaceIn(const Placement &parent) const {
    Placement p;
    p.canvas = parent.canvas;
    p.layout = LayoutIn(parent.layout);
    const Vector3 s = transform().localScale();
    const Vector2 pivotAt = p.layout.min() + Vector2::Scale(pivot, p.layout.size());
    // Scale goes into space and leaves layout alone, so canvasRect() stays unscaled while children
    // inherit the scale.
    p.space = parent.space.ScaledAbout(pivotAt, Vector2(s.x, s.y));
    return p;
}

RectTransform::Placement RectTransform::Place() const {
    const SceneObject &self = gameObject();
    if (const Canvas *c = self.GetComponent<Canvas>(); c && c->IsRoot()) return c->Place();
    Placement parent;  // not under a canvas: laid out in an empty box at the origin, 1 px a unit
    // A parent that has neither a root canvas nor a RectTransform ends the walk, leaving canvas
    // null.
    if (const Transform *up = transform().parent()) {
        const SceneObject &p = up->gameObject();
        if (const Canvas *c = p.GetComponent<Canvas>(); c && c->IsRoot()) parent = c->Place();
        else if (const RectTransform *rt = p.GetComponent<RectTransform>()) parent = rt->Place();
    }
    return PlaceIn(parent);
}

UiRect RectTransform::rect() const {
    const UiRect r = Place().layout;
    return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

UiRect RectTransform::canvasRect() const { return Place().layout; }

UiRect RectTransform::screenRect() const {
    const Placement p = Place();
    return p.space.Apply(p.layout);
}

Vector2 RectTransform::screenScale() const { return Place().space.scale; }

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
    const UiRect r = screenRect();
    corners[0] = {r.xMin(), r.yMin()};
    corners[1] = {r.xMin(), r.yMax()};
    corners[2] = {r.xMax(), r.yMax()};
    corners[3] = {r.xMax(), r.yMin()};
}

const Canvas *RectTransform::canvas() const { return Place().canvas; }

void RectTransform::Describe(TypeInfo<RectTransform> &t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

ARENA_DESCRIBED(RectTransform)

}  // namespace arena
