#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Image;
class Text;

/// The start screen's loading bar: fills with the load progress of scene `level_index` (a whole bar
/// takes at least a second), shows it in per cent, and hides once full.
class ProgressBar : public Component {
public:
    Ref<Image> bar_body;         // the bar's frame
    Ref<Image> bar_slider;       // filled image, fill 0..1
    Ref<Text> loading_Percent;   // "57 %"
    int level_index = 0;         // the scene whose load is shown

    void Update() override;

    static void Describe(TypeInfo<ProgressBar> &t);
};

}  // namespace arena
