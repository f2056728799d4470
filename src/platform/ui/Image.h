#pragma once

#include "platform/data/TypeInfoFwd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Sprite.h"

#include <span>

namespace arena {

enum class ImageType { Simple, Filled };
inline std::span<const EnumEntry> EnumEntries(ImageType *) {
    static const EnumEntry e[] = {{"Simple", 0}, {"Filled", 1}};
    return e;
}

/// How a filled image grows with fillAmount: from the left edge, from the bottom edge, or a pie from
/// twelve o'clock going clockwise.
enum class FillMethod { Horizontal, Vertical, Radial };
inline std::span<const EnumEntry> EnumEntries(FillMethod *) {
    static const EnumEntry e[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial", 2}};
    return e;
}

/// A sprite (or a plain rect without one) tinted with `color`; `Filled` shows only fillAmount of it.
/// With useGradient the renderer shades from `color` at the fill's start to gradientColor at its far end.
class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, Filled only
    bool preserveAspect = false;
    bool useGradient = false;
    Color gradientColor = Color::white;

    /// Where the sprite goes inside `rect`: all of it, or with preserveAspect the largest centred box of
    /// the sprite's proportions.
    UiRect DrawRect(const UiRect &rect) const;
    /// The part of `drawRect` a filled horizontal or vertical image shows; all of it otherwise (a radial
    /// fill is a pie the renderer cuts from the whole rect).
    UiRect FilledRect(const UiRect &drawRect) const;
    /// The sprite's texture coordinates over FilledRect.
    UiRect FilledUv() const;

    static void Describe(TypeInfo<Image> &t);
};

}  // namespace arena
