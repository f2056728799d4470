#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

#include <ostream>
#include <string>
#include <string_view>

namespace arena {

/// A linear RGBA colour, components nominally 0..1 (HDR values above 1 are allowed).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;  // opaque unless given

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    constexpr float &operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    /// Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(r, Mathf::Max(g, b)); }
    /// sRGB-encoded value of this linear colour, and back; alpha is untouched.
    Color gamma() const;
    Color linear() const;

    /// t is clamped to 0..1.
    static constexpr Color Lerp(const Color &x, const Color &y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    static constexpr Color LerpUnclamped(const Color &x, const Color &y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// Hue, saturation and value all 0..1 (hue wraps); alpha 1.
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(const Color &c, float &h, float &s, float &v);
    /// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; leaves `out` alone and returns false otherwise.
    static bool FromHex(std::string_view text, Color &out);
    /// "RRGGBB" or "RRGGBBAA" (no '#'), components clamped to 0..1.
    static std::string ToHex(const Color &c, bool withAlpha = true);
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color &x, const Color &y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color &x, const Color &y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
/// Component-wise tint.
constexpr Color operator*(const Color &x, const Color &y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color &c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color &c) { return c * s; }
constexpr Color operator/(const Color &c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
/// Equal when closer than about 1e-5 over all four components.
constexpr bool operator==(const Color &x, const Color &y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color &x, const Color &y) { return !(x == y); }

inline std::ostream &operator<<(std::ostream &os, const Color &c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace arena
