#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/tween/Tween.h"

namespace arena {

class Image;

/// A bar showing a fraction 0..1 as the fillAmount of a filled Image (`fill`, or else the first filled
/// Image below it). SetFraction either jumps there or slides the fill over animationSeconds.
class ProgressBarWidget : public Component {
public:
    Ref<Image> fill;
    float animationSeconds = 0.3f;

    /// Clamped to 0..1. fraction() is the new value at once; the fill follows.
    void SetFraction(float fraction, bool animate);
    float fraction() const { return m_fraction; }
    /// What the fill shows now (behind fraction() while animating).
    float displayedFraction() const;
    bool animating() const { return m_slide.IsActive(); }
    Image *fillImage() const;

    void Start() override;

    static void Describe(TypeInfo<ProgressBarWidget> &t);

private:
    float m_fraction = 0.0f;
    Tween m_slide;
    mutable Ref<Image> m_found;  // the filled image found below when `fill` is not set
};

}  // namespace arena
