#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Image;

/// A level bar: `value` 0..1 is the fillAmount of its fill Image (`fill`, or else the first filled Image
/// below), kept in step every frame. A gradient along the fill is the fill Image's useGradient.
class MaterialBarWidget : public Component {
public:
    float value = 0.0f;  // 0..1
    Ref<Image> fill;

    /// Clamps and shows it at once.
    void SetValue(float v);
    Image *fillImage() const;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

    static void Describe(TypeInfo<MaterialBarWidget> &t);

private:
    void Apply();
};

}  // namespace arena
