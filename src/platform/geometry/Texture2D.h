#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace arena {

/// A CPU-side RGBA8 image: paint targets, particle emission masks, sprites before upload.
/// Pixel (0, 0) is the bottom-left corner, as texture coordinates (0, 0).
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height, Color fill = Color::white);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Color GetPixel(int x, int y) const;  // clamped to the edges
    void SetPixel(int x, int y, const Color &c);
    /// Bilinear sample at texture coordinates (u, v) in 0..1 (clamped).
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<std::uint8_t> &pixels() const { return m_pixels; }  // RGBA, rows bottom to top
    std::vector<std::uint8_t> &pixels() { return m_pixels; }
    /// Bumped on every change, so an uploaded copy knows when it is stale.
    std::uint32_t version() const { return m_version; }
    void MarkChanged() { ++m_version; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_version = 0;
};

using TextureHandle = std::shared_ptr<Texture2D>;

}  // namespace arena
