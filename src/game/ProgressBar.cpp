#include "game/ProgressBar.h"

#include "game/SceneLoading.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace arena {

void ProgressBar::Update() {
    Image *slider = bar_slider.Get();
    if (!slider) return;
    // Scaled by the frame time, so even a scene that is there at once takes a second to fill: the
    // player sees the bar rather than a flicker.
    slider->fillAmount = Mathf::Clamp01(slider->fillAmount + SceneLoading::Progress(level_index) * Time::deltaTime);
    if (Text *label = loading_Percent.Get()) {
        char percent[16];
        // Rounds to the nearest whole per cent, so a fill of 0.574 reads "57 %".
        std::snprintf(percent, sizeof percent, "%ld %%", std::lround(slider->fillAmount * 100.0f));
        if (label->text != percent) label->text = percent;
    }
    // The exact comparison works because Clamp01 caps the fill at exactly 1. A fill of 0.996
    // already reads "100 %" but keeps the bar up.
    if (slider->fillAmount != 1.0f) return;
    slider->gameObject().SetActive(false);
    if (Image *body = bar_body.Get()) body->gameObject().SetActive(false);
}

void ProgressBar::Describe(TypeInfo<ProgressBar> &t) {
    t.Field("bar_body", &ProgressBar::bar_body)
        .Field("bar_slider", &ProgressBar::bar_slider)
        .Field("loading_Percent", &ProgressBar::loading_Percent)
        .Field("level_index", &ProgressBar::level_index)
        .Check([](const ProgressBar &p, ValidateContext &ctx) {
            if (!p.bar_slider) ctx.Fault("bar_slider", "names the filled Image the bar shows its progress in");
            else if (p.bar_slider->type != ImageType::Filled)
                ctx.Fault("bar_slider", "the Image needs \"imageType\": \"Filled\" to show a fraction");
            if (p.level_index < 0) ctx.Fault("level_index", "is a build index: 0 or more");
        });
}

ARENA_DESCRIBED(ProgressBar)

}  // namespace arena
