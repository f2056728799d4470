#include "platform/ui/BuiltinSprites.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Sprite.h"

#include <cmath>
#include <mutex>

namespace arena {
namespace {

constexpr int kRoundedSize = 64;     // px
constexpr float kRoundedRadius = 16; // px; also the nine-slice border
constexpr int kDiscSize = 128;       // px
constexpr float kRingWidth = 12;     // px

/// White with the coverage of a shape in alpha; `coverage` gets the pixel centre.
template <class Coverage>
TextureHandle Paint(int size, Coverage coverage) {
    auto tex = std::make_shared<Texture2D>(size, size, Color(1.0f, 1.0f, 1.0f, 0.0f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            tex->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, Mathf::Clamp01(coverage(x + 0.5f, y + 0.5f))));
    return tex;
}

/// The same with a grey level per pixel: `coverage` also sets `shade` (0..1, white by default).
template <class Coverage>
TextureHandle PaintShaded(int size, Coverage coverage) {
    auto tex = std::make_shared<Texture2D>(size, size, Color(1.0f, 1.0f, 1.0f, 0.0f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float shade = 1.0f;
            const float alpha = Mathf::Clamp01(coverage(x + 0.5f, y + 0.5f, shade));
            tex->SetPixel(x, y, Color(shade, shade, shade, alpha));
        }
    return tex;
}

/// Signed distance to the edge turned into about one pixel of soft edge.
float EdgeCoverage(float distanceInside) { return distanceInside + 0.5f; }

TextureHandle MakeRounded() {
    return Paint(kRoundedSize, [](float x, float y) {
        const float half = kRoundedSize * 0.5f;
        const float qx = std::fabs(x - half) - (half - kRoundedRadius);
        const float qy = std::fabs(y - half) - (half - kRoundedRadius);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
        return EdgeCoverage(kRoundedRadius - outside);
    });
}

TextureHandle MakeDisc(float ringWidth) {
    return Paint(kDiscSize, [ringWidth](float x, float y) {
        const float half = kDiscSize * 0.5f;
        const float r = std::hypot(x - half, y - half);
        const float outer = EdgeCoverage(half - r);
        if (ringWidth <= 0.0f) return outer;
        return std::min(outer, EdgeCoverage(r - (half - ringWidth)));
    });
}

constexpr int kSplatSize = 256;  // px

/// Smooth union of two outside distances: shapes that nearly touch flow into each other like goo.
float SmoothUnion(float a, float b, float k) {
    const float h = Mathf::Clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1.0f - h);
}

/// Outside distance to the segment a-b thickened from radius ra at a to rb at b.
float TaperedSegment(float px, float py, float ax, float ay, float bx, float by, float ra, float rb) {
    const float dx = bx - ax, dy = by - ay;
    const float t = Mathf::Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - (ax + dx * t), py - (ay + dy * t)) - (ra + (rb - ra) * t);
}

/// A wet splash as thrown food leaves it on glass: a lumpy blob, streaks flung outward ending in
/// drops, loose droplets and a few runs trickling down. Alpha is the shape; the grey in the colour
/// shades it (darker rim, a glossy highlight), so a tint gives a lit splat. The same every run.
TextureHandle MakeSplat() {
    struct Disc { float x, y, r; };
    struct Streak { float angle, length, width; };
    static const Streak kStreaks[] = {
        {0.35f, 0.78f, 0.060f}, {0.80f, 0.52f, 0.070f}, {1.10f, 0.66f, 0.045f}, {1.75f, 0.84f, 0.050f},
        {2.10f, 0.55f, 0.075f}, {2.45f, 0.62f, 0.055f}, {3.05f, 0.76f, 0.045f}, {3.40f, 0.54f, 0.070f},
        {3.70f, 0.68f, 0.060f}, {5.25f, 0.80f, 0.050f}, {5.55f, 0.55f, 0.065f}, {5.95f, 0.64f, 0.045f},
    };
    static const Disc kDroplets[] = {
        {0.62f, 0.55f, 0.035f}, {-0.70f, 0.40f, 0.030f}, {0.15f, 0.86f, 0.028f}, {-0.35f, -0.78f, 0.032f},
        {0.80f, -0.20f, 0.024f}, {-0.86f, -0.15f, 0.020f}, {0.45f, -0.70f, 0.026f}, {-0.52f, 0.74f, 0.022f},
        {0.90f, 0.25f, 0.016f}, {-0.18f, 0.62f, 0.018f}, {0.30f, 0.58f, 0.014f},
    };
    static const Disc kRuns[] = {{-0.16f, -0.80f, 0.040f}, {0.10f, -0.64f, 0.034f}, {0.27f, -0.90f, 0.030f}};

    const float pixel = 2.0f / kSplatSize;  // shape units per px
    return PaintShaded(kSplatSize, [&](float px, float py, float &shade) {
        const float x = px * pixel - 1.0f, y = py * pixel - 1.0f;
        const float angle = std::atan2(y, x), r = std::hypot(x, y);
        const float rim = 0.40f * (1.0f + 0.10f * std::sin(3.0f * angle + 0.5f) + 0.07f * std::sin(5.0f * angle + 1.3f) +
                                   0.05f * std::sin(8.0f * angle + 2.1f) + 0.03f * std::sin(13.0f * angle + 0.7f));
        float d = r - rim;
        for (const Streak &s : kStreaks) {
            const float cx = std::cos(s.angle), cy = std::sin(s.angle);
            d = SmoothUnion(d, TaperedSegment(x, y, cx * 0.25f, cy * 0.25f, cx * s.length, cy * s.length, s.width * 1.6f,
                                                 s.width * 0.4f),
                               0.08f);
            const float tip = s.length + s.width * 1.4f;
            d = SmoothUnion(d, std::hypot(x - cx * tip, y - cy * tip) - s.width * 0.8f, 0.03f);
        }
        for (const Disc &run : kRuns) {
            d = SmoothUnion(d, TaperedSegment(x, y, run.x, -0.25f, run.x, run.y, run.r * 0.8f, run.r * 0.6f), 0.05f);
            d = SmoothUnion(d, std::hypot(x - run.x, y - run.y) - run.r, 0.04f);
        }
        for (const Disc &drop : kDroplets) d = std::min(d, std::hypot(x - drop.x, y - drop.y) - drop.r);

        // Darker toward the rim, a soft highlight up and to the left of the middle.
        const float depth = Mathf::Clamp01(-d / 0.12f);
        const float gloss = Mathf::Clamp01(1.0f - std::hypot((x + 0.12f) / 0.22f, (y - 0.14f) / 0.12f));
        shade = Mathf::Clamp01(0.70f + 0.18f * depth + 0.35f * gloss * gloss);
        return EdgeCoverage(-d / pixel);
    });
}

struct Entry {
    const char *name;
    TextureHandle (*make)();
    int size;      // px square
    float border;  // px on every side
};

const Entry kEntries[] = {
    {"builtin/white", [] { return std::make_shared<Texture2D>(4, 4, Color::white); }, 4, 0.0f},
    {"builtin/rounded", MakeRounded, kRoundedSize, kRoundedRadius},
    {"builtin/circle", [] { return MakeDisc(0.0f); }, kDiscSize, 0.0f},
    {"builtin/ring", [] { return MakeDisc(kRingWidth); }, kDiscSize, 0.0f},
    {"builtin/splat", MakeSplat, kSplatSize, 0.0f},
};
constexpr int kCount = static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));

}  // namespace

bool BuiltinSprites::Find(std::string_view name, Sprite &out) {
    static std::mutex mutex;
    static TextureHandle made[kCount];
    for (int i = 0; i < kCount; ++i) {
        if (name != kEntries[i].name) continue;
        std::lock_guard lock(mutex);
        // Drawn when first shown or read: a scene may name a sprite (a splat kept switched off) long before.
        if (!made[i]) made[i] = Texture2D::Deferred(kEntries[i].size, kEntries[i].size, kEntries[i].make);
        out = Sprite::FromTexture(kEntries[i].name, made[i]);
        const float b = kEntries[i].border;
        out.border = Vector4(b, b, b, b);
        return true;
    }
    return false;
}

std::string BuiltinSprites::Names() {
    std::string out;
    for (const Entry &e : kEntries) {
        if (!out.empty()) out += ", ";
        out += e.name;
    }
    return out;
}

}  // namespace arena
