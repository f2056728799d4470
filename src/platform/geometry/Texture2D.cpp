#include "platform/geometry/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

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
    if (m_pixels.empty()) return;
    m_pixels[0] = ToByte(fill.r);
    m_pixels[1] = ToByte(fill.g);
    m_pixels[2] = ToByte(fill.b);
    m_pixels[3] = ToByte(fill.a);
    // Paint layers are large: the first pixel is copied over the rest in doubling blocks.
    for (size_t done = 4; done < m_pixels.size(); done *= 2)
        std::memcpy(m_pixels.data() + done, m_pixels.data(), std::min(done, m_pixels.size() - done));
}

struct Texture2D::Maker {
    std::function<TextureHandle()> make;
};

namespace {
// One lock for every deferred texture: two threads asking for the same pixels draw them once. Recursive,
// because a picture may be drawn from textures that are themselves still to be made.
std::recursive_mutex &MakerLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

TextureHandle Texture2D::Deferred(int width, int height, std::function<TextureHandle()> make) {
    auto tex = std::make_shared<Texture2D>();
    tex->m_width = std::max(0, width);
    tex->m_height = std::max(0, height);
    tex->m_maker.store(new Maker{std::move(make)}, std::memory_order_release);
    return tex;
}

void Texture2D::Make() const {
    std::lock_guard lock(MakerLock());
    Maker *maker = m_maker.load(std::memory_order_acquire);
    if (!maker) return;  // another thread made them while this one waited
    // Only Deferred sets a maker, and it makes a non-const object, so writing through this is sound.
    auto *self = const_cast<Texture2D *>(this);
    TextureHandle made = maker->make ? maker->make() : nullptr;
    if (made && made.get() != this && made->width() == m_width && made->height() == m_height) {
        self->m_pixels = std::move(made->pixels());
        self->m_version = made->version();
    } else
        self->m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
    m_maker.store(nullptr, std::memory_order_release);
    delete maker;
}

Texture2D::Texture2D(const Texture2D &other)
    : m_width(other.m_width), m_height(other.m_height), m_pixels(other.pixels()), m_version(other.m_version) {}

Texture2D::Texture2D(Texture2D &&other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_pixels(std::move(other.m_pixels)),
      m_version(other.m_version), m_maker(other.m_maker.exchange(nullptr)) {}

Texture2D &Texture2D::operator=(const Texture2D &other) {
    if (this == &other) return *this;
    std::vector<std::uint8_t> pixels = other.pixels();
    delete m_maker.exchange(nullptr);
    m_width = other.m_width;
    m_height = other.m_height;
    m_pixels = std::move(pixels);
    m_version = other.m_version;
    return *this;
}

Texture2D &Texture2D::operator=(Texture2D &&other) noexcept {
    if (this == &other) return *this;
    delete m_maker.exchange(other.m_maker.exchange(nullptr));
    m_width = other.m_width;
    m_height = other.m_height;
    m_pixels = std::move(other.m_pixels);
    m_version = other.m_version;
    return *this;
}

Texture2D::~Texture2D() { delete m_maker.load(); }

Color Texture2D::GetPixel(int x, int y) const {
    Ready();
    if (m_width == 0 || m_height == 0) return Color::clear;
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return Color(m_pixels[i] / 255.0f, m_pixels[i + 1] / 255.0f, m_pixels[i + 2] / 255.0f, m_pixels[i + 3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, const Color &c) {
    Ready();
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
    // Pixel centres lie at half steps, hence the -0.5. In a width of 4, u = 0.5 gives 1.5: an even
    // mix of columns 1 and 2.
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(m_width) - 0.5f;
    const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(m_height) - 0.5f;
    // floor, not a plain cast, because u = 0 gives -0.5 and must land on column -1, which GetPixel
    // clamps to 0.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

}  // namespace arena
