#pragma once

#include "platform/math/Color.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace arena {

/// A CPU-side RGBA8 image: paint targets, particle emission masks, sprites before upload.
/// Pixel (0, 0) is the bottom-left corner, as texture coordinates (0, 0).
class Texture2D;
using TextureHandle = std::shared_ptr<Texture2D>;

class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height, Color fill = Color::white);
    Texture2D(const Texture2D &other);
    Texture2D(Texture2D &&other) noexcept;
    Texture2D &operator=(const Texture2D &other);
    Texture2D &operator=(Texture2D &&other) noexcept;
    ~Texture2D();

    /// A `width` x `height` texture whose pixels `make` draws the first time anything looks at them (or at
    /// its version), on whichever thread that is: a start-up can hand out pictures that nothing shows yet
    /// without drawing them. What `make` returns is taken as it is when its size matches; otherwise the
    /// texture is left clear (transparent black) at its size.
    static TextureHandle Deferred(int width, int height, std::function<TextureHandle()> make);
    /// Whether the pixels are still to be made.
    bool deferred() const { return m_maker.load(std::memory_order_acquire) != nullptr; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    Color GetPixel(int x, int y) const;  // clamped to the edges
    void SetPixel(int x, int y, const Color &c);
    /// Bilinear sample at texture coordinates (u, v) in 0..1 (clamped).
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<std::uint8_t> &pixels() const {  // RGBA, rows bottom to top
        Ready();
        return m_pixels;
    }
    std::vector<std::uint8_t> &pixels() {
        Ready();
        return m_pixels;
    }
    /// Bumped on every change, so an uploaded copy knows when it is stale.
    std::uint32_t version() const {
        Ready();
        return m_version;
    }
    void MarkChanged() {
        Ready();
        ++m_version;
    }

private:
    struct Maker;
    void Ready() const {
        if (m_maker.load(std::memory_order_acquire)) [[unlikely]]
            Make();
    }
    void Make() const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_version = 0;
    mutable std::atomic<Maker *> m_maker{nullptr};  // owned; null once the pixels exist
};

}  // namespace arena
