#include "platform/geometry/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace arena {
namespace {
// Rounds half away from zero as lround does, without its library call (sprites are made a pixel at a
// time): in double, y + 0.5 is exact, so truncating it is the same rounding. Not a number gives 0.
std::uint8_t ToByte(float v) {
    const float y = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    return y >= 0.0f ? static_cast<std::uint8_t>(static_cast<double>(y) + 0.5) : 0;
}
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4) {
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = ToByte(fill.r);
        m_pixels[i + 1] = ToByte(fill.g);
        m_pixels[i + 2] = ToByte(fill.b);
        m_pixels[i + 3] = ToByte(fill.a);
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    if (m_width == 0 || m_height == 0) return Color::clear;
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return Color(m_pixels[i] / 255.0f, m_pixels[i + 1] / 255.0f, m_pixels[i + 2] / 255.0f, m_pixels[i + 3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, const Color &c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    m_pixels[i] = ToByte(c.r);
    m_pixels[i + 1] = ToByte(c.g);
    m_pixels[i + 2] = ToByte(c.b);
    m_pixels[i + 3] = ToByte(c.a);
    ++m_version;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (m_width == 0 || m_height == 0) return Color::clear;
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(m_width) - 0.5f;
    const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(m_height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

}  // namespace arena
