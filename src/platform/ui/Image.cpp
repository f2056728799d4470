#include "platform/ui/Image.h"

#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/ui/SpriteField.h"

namespace arena {

UiRect Image::DrawRect(const UiRect &rect) const {
    if (!preserveAspect || !sprite || sprite.rect.width <= 0.0f || sprite.rect.height <= 0.0f) return rect;
    const float aspect = sprite.rect.width / sprite.rect.height;
    float w = rect.width, h = rect.height;
    // A 2:1 sprite in a 300 x 100 rect has 3 > 2, so the width shrinks to 200 and x moves in by
    // 50. The Max guards against a zero height.
    if (w / Mathf::Max(h, 1e-6f) > aspect) w = h * aspect;
    else h = w / aspect;
    const Vector2 c = rect.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

UiRect Image::FilledRect(const UiRect &drawRect) const {
    if (type != ImageType::Filled) return drawRect;
    // Clamped here because code can set fillAmount past the range that Describe checks.
    const float f = Mathf::Clamp01(fillAmount);
    switch (fillMethod) {
    case FillMethod::Horizontal: return {drawRect.x, drawRect.y, drawRect.width * f, drawRect.height};
    case FillMethod::Vertical: return {drawRect.x, drawRect.y, drawRect.width, drawRect.height * f};
    case FillMethod::Radial: break;
    }
    return drawRect;
}

UiRect Image::FilledUv() const {
    const UiRect uv = sprite.uvRect();
    if (type != ImageType::Filled) return uv;
    // Must cut the same fraction from the same side as FilledRect; otherwise the sprite would
    // stretch instead of being revealed.
    const float f = Mathf::Clamp01(fillAmount);
    switch (fillMethod) {
    case FillMethod::Horizontal: return {uv.x, uv.y, uv.width * f, uv.height};
    case FillMethod::Vertical: return {uv.x, uv.y, uv.width, uv.height * f};
    case FillMethod::Radial: break;
    }
    return uv;
}

void Image::Describe(TypeInfo<Image> &t) {
    DescribeGraphic(t);
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in scene data
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("useGradient", &Image::useGradient)
        .Field("gradientColor", &Image::gradientColor)
        .Check([](const Image &i, ValidateContext &ctx) {
            if (i.fillAmount < 0.0f || i.fillAmount > 1.0f) ctx.Fault("fillAmount", "must be within 0..1");
        });
}

ARENA_DESCRIBED(Image)

}  // namespace arena
