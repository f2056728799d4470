#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

#include <ostream>

namespace arena {

/// An axis-aligned rectangle: canvas units or screen px, origin bottom left, y up.
struct UiRect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr UiRect() = default;
    constexpr UiRect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    static constexpr UiRect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Left and bottom edges inside, right and top outside, so two touching rects never both hold a point.
    constexpr bool Contains(const Vector2 &p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    /// The overlap; zero-sized (at the nearer edge) when there is none.
    static constexpr UiRect Intersect(const UiRect &a, const UiRect &b) {
        const float x0 = Mathf::Max(a.x, b.x), y0 = Mathf::Max(a.y, b.y);
        const float x1 = Mathf::Max(x0, Mathf::Min(a.xMax(), b.xMax()));
        const float y1 = Mathf::Max(y0, Mathf::Min(a.yMax(), b.yMax()));
        return MinMax(x0, y0, x1, y1);
    }
};

/// Equal within about a thousandth of a unit: layouts reach the same edge through different sums.
constexpr bool operator==(const UiRect &a, const UiRect &b) {
    auto near = [](float p, float q) { return p - q < 1e-3f && q - p < 1e-3f; };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height);
}

inline std::ostream &operator<<(std::ostream &os, const UiRect &r) {
    return os << "(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ')';
}

}  // namespace arena
