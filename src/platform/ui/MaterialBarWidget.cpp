#include "platform/ui/MaterialBarWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace arena {

Image *MaterialBarWidget::fillImage() const {
    // A set fill wins whatever its type; otherwise only the direct children are searched, in
    // order.
    if (Image *i = fill.Get()) return i;
    // Every frame: walk the children without collecting them.
    for (const Transform *child : transform().children())
        for (const auto &c : child->gameObject().components())
            if (auto *i = dynamic_cast<Image *>(c.get()); i && i->type == ImageType::Filled) return i;
    return nullptr;
}

void MaterialBarWidget::SetValue(float v) {
    value = Mathf::Clamp01(v);
    Apply();
}

void MaterialBarWidget::Apply() {
    value = Mathf::Clamp01(value);
    if (Image *i = fillImage()) i->fillAmount = value;
}

void MaterialBarWidget::Describe(TypeInfo<MaterialBarWidget> &t) {
    t.Field("value", &MaterialBarWidget::value)
        .Field("fill", &MaterialBarWidget::fill)
        .Method("SetValue", &MaterialBarWidget::SetValue)
        .Check([](const MaterialBarWidget &w, ValidateContext &ctx) {
            if (w.value < 0.0f || w.value > 1.0f) ctx.Fault("value", "must be within 0..1");
            if (const Image *i = w.fill.Get(); i && i->type != ImageType::Filled)
                ctx.Fault("fill", "the fill Image must have \"imageType\": \"Filled\"");
            if (!w.fillImage()) ctx.Fault("fill", "set fill or add a filled Image as a child");
        });
}

ARENA_DESCRIBED(MaterialBarWidget)

}  // namespace arena
