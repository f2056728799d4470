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

struct Entry {
    const char *name;
    TextureHandle (*make)();
    float border;  // px on every side
};

const Entry kEntries[] = {
    {"builtin/white", [] { return std::make_shared<Texture2D>(4, 4, Color::white); }, 0.0f},
    {"builtin/rounded", MakeRounded, kRoundedRadius},
    {"builtin/circle", [] { return MakeDisc(0.0f); }, 0.0f},
    {"builtin/ring", [] { return MakeDisc(kRingWidth); }, 0.0f},
};
constexpr int kCount = static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));

}  // namespace

bool BuiltinSprites::Find(std::string_view name, Sprite &out) {
    static std::mutex mutex;
    static TextureHandle made[kCount];
    for (int i = 0; i < kCount; ++i) {
        if (name != kEntries[i].name) continue;
        std::lock_guard lock(mutex);
        if (!made[i]) made[i] = kEntries[i].make();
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
