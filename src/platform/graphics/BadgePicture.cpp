#include "platform/graphics/BadgePicture.h"

#include "platform/core/Log.h"
#include "platform/data/DataFiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace arena {

namespace {

struct Font {
    std::string bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Fonts are read once per process; a few megabytes each, and only one is ever asked for.
const Font &FontFrom(const std::string &file) {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    std::unique_ptr<Font> &slot = fonts[file];
    if (slot) return *slot;
    slot = std::make_unique<Font>();
    std::string why;
    if (DataFiles::Read(file, slot->bytes, why) == DataFiles::Status::Ok) {
        const auto *data = reinterpret_cast<const unsigned char *>(slot->bytes.data());
        const int offset = stbtt_GetFontOffsetForIndex(data, 0);
        slot->ok = offset >= 0 && stbtt_InitFont(&slot->info, data, offset) != 0;
    }
    if (!slot->ok) Log::WarningOnce("badge-font:" + file, "pictures: cannot read the font " + file + "; badges go without glyphs");
    return *slot;
}

unsigned FirstCodepoint(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned c = b(0);
    if (c < 0x80) return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || s.size() <= static_cast<size_t>(extra)) return 0xFFFD;
    unsigned cp = c & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((b(static_cast<size_t>(i)) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b(static_cast<size_t>(i)) & 0x3F);
    }
    return cp;
}

float Smooth(float edge, float d) { return std::clamp(0.5f - (d - edge), 0.0f, 1.0f); }  // 1 inside, ~1 px edge

// Straight-alpha "over" of one layer onto a pixel.
void Over(Color &dst, const Color &src, float alpha) {
    alpha = std::clamp(alpha * src.a, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    const float outA = alpha + dst.a * (1.0f - alpha);
    for (int i = 0; i < 3; ++i) dst[i] = (src[i] * alpha + dst[i] * dst.a * (1.0f - alpha)) / outA;
    dst.a = outA;
}

Color Scaled(const Color &c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

}  // namespace

Color BadgePicture::ColorFor(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return Color::HSVToRGB(static_cast<float>(h % 360u) / 360.0f, 0.62f, 0.78f);
}

std::uint64_t BadgePicture::Digest(std::string_view glyph, Color color, int marks, int size) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void *p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char *>(p)[i]) * 1099511628211ull;
    };
    const int version = kVersion;
    const unsigned cp = FirstCodepoint(glyph);
    mix(&version, sizeof version);
    mix(&cp, sizeof cp);
    mix(&color, sizeof color);
    mix(&marks, sizeof marks);
    mix(&size, sizeof size);
    return h;
}

TextureHandle BadgePicture::Render(std::string_view glyph, Color color, int marks, int size, const std::string &fontFile) {
    if (size <= 0) return nullptr;
    marks = std::clamp(marks, 0, kMaxMarks);
    const float s = static_cast<float>(size);
    const float cx = s * 0.5f, cy = s * 0.5f, radius = s * 0.45f;
    std::vector<Color> px(static_cast<size_t>(size) * static_cast<size_t>(size), Color::clear);
    auto at = [&](int x, int y) -> Color & { return px[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)]; };

    const float ringRadius = radius * 0.86f, ringHalf = std::max(1.0f, s * 0.012f);
    const float markRadius = std::max(1.5f, s * 0.028f), markOrbit = radius * 0.72f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Lit from the top left: brighter there, deeper at the bottom right, as the item pictures are.
            const float t = std::clamp(0.5f + (dy - dx) / (4.0f * radius), 0.0f, 1.0f);
            Color &p = at(x, y);
            Over(p, Color(0.0f, 0.0f, 0.0f, 0.35f), Smooth(radius, d - s * 0.02f));  // soft drop edge
            Over(p, Color::LerpUnclamped(Scaled(color, 0.62f), Scaled(color, 1.3f), t), Smooth(radius, d));
            Over(p, Color(1.0f, 1.0f, 1.0f, 0.55f), Smooth(ringHalf, std::abs(d - ringRadius)));
        }
    // The marks: a row of dots spread over the lower part of the disc's inner rim.
    for (int m = 0; m < marks; ++m) {
        const float spread = 1.1f;  // rad, the arc the row spans
        const float a = -1.5707964f + (marks == 1 ? 0.0f : spread * (static_cast<float>(m) / static_cast<float>(marks - 1) - 0.5f));
        const float mx = cx + std::cos(a) * markOrbit, my = cy + std::sin(a) * markOrbit;
        const int x0 = std::max(0, static_cast<int>(mx - markRadius - 2)), x1 = std::min(size - 1, static_cast<int>(mx + markRadius + 2));
        const int y0 = std::max(0, static_cast<int>(my - markRadius - 2)), y1 = std::min(size - 1, static_cast<int>(my + markRadius + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - mx, dy = static_cast<float>(y) + 0.5f - my;
                Over(at(x, y), Color(1.0f, 0.95f, 0.7f, 1.0f), Smooth(markRadius, std::sqrt(dx * dx + dy * dy)));
            }
    }

    const unsigned cp = FirstCodepoint(glyph);
    const Font &font = FontFrom(fontFile);
    if (cp != 0 && font.ok) {
        const float scale = stbtt_ScaleForPixelHeight(&font.info, s * 0.5f);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char *bitmap = stbtt_GetCodepointBitmap(&font.info, 0.0f, scale, static_cast<int>(cp), &w, &h, &xoff, &yoff);
        if (bitmap) {
            // The glyph's own box centred on the disc, raised a little when marks sit below it.
            const float lift = marks > 0 ? s * 0.03f : 0.0f;
            const int left = static_cast<int>(std::lround(cx - static_cast<float>(w) * 0.5f));
            const int top = static_cast<int>(std::lround(cy + lift + static_cast<float>(h) * 0.5f));  // bitmap row 0
            const int shadow = std::max(1, size / 64);
            for (int pass = 0; pass < 2; ++pass) {
                const Color ink = pass == 0 ? Color(0.05f, 0.05f, 0.1f, 0.45f) : Color::white;
                const int ox = pass == 0 ? shadow : 0, oy = pass == 0 ? -shadow : 0;
                for (int row = 0; row < h; ++row)
                    for (int col = 0; col < w; ++col) {
                        const int x = left + col + ox, y = top - 1 - row + oy;
                        if (x < 0 || y < 0 || x >= size || y >= size) continue;
                        Over(at(x, y), ink, static_cast<float>(bitmap[row * w + col]) / 255.0f);
                    }
            }
            stbtt_FreeBitmap(bitmap, nullptr);
        }
    }

    auto texture = std::make_shared<Texture2D>(size, size, Color::clear);
    std::vector<std::uint8_t> &out = texture->pixels();
    for (size_t i = 0; i < px.size(); ++i)
        for (int c = 0; c < 4; ++c)
            out[i * 4 + static_cast<size_t>(c)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i][c], 0.0f, 1.0f) * 255.0f));
    texture->MarkChanged();
    return texture;
}

}  // namespace arena
