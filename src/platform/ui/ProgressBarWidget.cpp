#include "platform/ui/ProgressBarWidget.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace arena {

Image *ProgressBarWidget::fillImage() const {
    if (Image *i = fill.Get()) return i;
    // The one found is kept while it stays below and filled: a bar set on every hit would make a list
    // of its images each time.
    if (Image *i = m_found.Get(); i && i->type == ImageType::Filled && i->transform().IsChildOf(transform())) return i;
    for (Image *i : gameObject().GetComponentsInChildren<Image>(true))
        if (i->type == ImageType::Filled) {
            m_found = i;
            return i;
        }
    return nullptr;
}

float ProgressBarWidget::displayedFraction() const {
    const Image *i = fillImage();
    return i ? i->fillAmount : m_fraction;
}

void ProgressBarWidget::SetFraction(float fraction, bool animate) {
    m_fraction = Mathf::Clamp01(fraction);
    // Without this an earlier slide would go on writing fillAmount against the new value.
    m_slide.Kill();
    Image *image = fillImage();
    if (!image) {
        Log::ErrorOnce("ui|progress|" + DescribeForLog(),
                       DescribeForLog() + ": no fill to show the fraction; set fill or add a filled Image below");
        return;
    }
    if (!animate || animationSeconds <= 0.0f || image->fillAmount == m_fraction) {
        image->fillAmount = m_fraction;
        return;
    }
    // The tween outlives this call, so its callbacks hold a Ref and test it at each use.
    Ref<Image> target(image);
    // The getter reads the fill itself, so a slide to 1 cut short at 0.4 by SetFraction(0.2, true)
    // goes from 0.4 to 0.2.
    m_slide = Tweens::To(
                  *this, [target] { return target ? target->fillAmount : 0.0f; },
                  [target](float f) {
                      if (Image *i = target.Get()) i->fillAmount = f;
                  },
                  m_fraction, animationSeconds)
                  .SetEase(Ease::OutQuad);
}

void ProgressBarWidget::Start() {
    // Loaded data sets m_fraction without touching the Image, so it is shown here; a slide already
    // begun is left to finish.
    if (!m_slide.IsActive()) SetFraction(m_fraction, false);
}

void ProgressBarWidget::Describe(TypeInfo<ProgressBarWidget> &t) {
    t.Field("fill", &ProgressBarWidget::fill)
        .Field("fraction", &ProgressBarWidget::m_fraction)
        .Field("animationSeconds", &ProgressBarWidget::animationSeconds)
        .Method("SetFraction", &ProgressBarWidget::SetFraction)
        .Check([](const ProgressBarWidget &w, ValidateContext &ctx) {
            if (w.m_fraction < 0.0f || w.m_fraction > 1.0f) ctx.Fault("fraction", "must be within 0..1");
            if (w.animationSeconds < 0.0f) ctx.Fault("animationSeconds", "must not be negative");
            if (const Image *i = w.fill.Get(); i && i->type != ImageType::Filled)
                ctx.Fault("fill", "the fill Image must have \"imageType\": \"Filled\"");
            if (!w.fillImage()) ctx.Fault("fill", "set fill or add a filled Image below the bar");
        });
}

ARENA_DESCRIBED(ProgressBarWidget)

}  // namespace arena
