/*
 * Converts colours between linear and sRGB encoding, RGB and HSV, and numbers and hex text. The
 * conversions keep no state; small file-local helpers do the per-channel and per-digit work. Range
 * handling differs: ToHex clamps its channels, while the gamma and HSV value paths let HDR values
 * through.
 */
#include "platform/math/Color.h"

#include <cmath>

namespace arena {

namespace {

// Returns -1 for a character that is no hex digit, which FromHex takes as a parse failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Negative input stays on the straight segment, so pow never sees a negative base.
float ToGamma(float linear) {
    if (linear <= 0.0031308f) return linear * 12.92f;
    return 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

float ToLinear(float encoded) {
    if (encoded <= 0.04045f) return encoded / 12.92f;
    return std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

Color Color::gamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

Color Color::linear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }

Color Color::HSVToRGB(float h, float s, float v) {
    // Scales the wrapped hue to six sectors. Hue 0.25 with s and v at 1 becomes 1.5: sector 1, f
    // 0.5, q 0.5, giving (0.5, 1, 0).
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    s = Mathf::Clamp01(s);
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void Color::RGBToHSV(const Color &c, float &h, float &s, float &v) {
    const float maxC = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    const float minC = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; returning here also avoids dividing by zero below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (maxC == c.r) {
        sixths = (c.g - c.b) / delta;
    } else if (maxC == c.g) {
        sixths = 2.0f + (c.b - c.r) / delta;
    } else {
        sixths = 4.0f + (c.r - c.g) / delta;
    }
    // Red-dominant colours with more blue than green come out negative: magenta gives -1, which
    // wraps to 5/6.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
}

bool Color::FromHex(std::string_view text, Color &out) {
    if (text.empty() || text.front() != '#') return false;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 1 and keeps that value when the text has only three channels.
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < channels; ++i) {
        int byte = 0;
        if (shortForm) {
            const int d = HexDigit(text[i]);
            if (d < 0) return false;
            byte = d * 17;  // #f80 means #ff8800
        } else {
            const int hi = HexDigit(text[i * 2]);
            const int lo = HexDigit(text[i * 2 + 1]);
            if (hi < 0 || lo < 0) return false;
            byte = hi * 16 + lo;
        }
        values[i] = static_cast<float>(byte) / 255.0f;
    }
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

std::string Color::ToHex(const Color &c, bool withAlpha) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    const int channels = withAlpha ? 4 : 3;
    for (int i = 0; i < channels; ++i) {
        // Rounds to nearest, so 0.5 becomes 127.5, then 128, written as "80". The clamp keeps both
        // digit indices within the table.
        const int byte = static_cast<int>(std::lround(Mathf::Clamp01(c[i]) * 255.0f));
        s += kDigits[byte >> 4];
        s += kDigits[byte & 15];
    }
    return s;
}

}  // namespace arena
