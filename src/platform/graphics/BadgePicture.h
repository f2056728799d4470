#pragma once

#include "platform/geometry/Texture2D.h"
#include "platform/math/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace arena {

/// A picture made from a few pieces of data, for things that have no model to draw: a disc shaded in
/// `color` with a bright ring, one glyph (the first character of `glyph`, UTF-8) in white across it, and
/// `marks` dots along its lower rim (at most 8). Drawn on the CPU on a transparent background.
/// - Without the font file the disc and the marks are still drawn; the missing font is logged once.
class BadgePicture {
public:
    static constexpr int kVersion = 1;  // bump when the drawing changes, so stored pictures are redrawn
    static constexpr int kMaxMarks = 8;
    static constexpr const char *kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";  // WenQuanYi Micro Hei

    static TextureHandle Render(std::string_view glyph, Color color, int marks, int size,
                                const std::string &fontFile = kDefaultFont);
    /// What Render draws from, with kVersion: a key for a stored copy.
    static std::uint64_t Digest(std::string_view glyph, Color color, int marks, int size);
    /// A colour of its own for a name: a hue from the name's bytes at a fixed, lively saturation and
    /// brightness, so every name gets one without anybody choosing it.
    static Color ColorFor(std::string_view name);
};

}  // namespace arena
