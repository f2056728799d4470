#include "items/drops/DropWait.h"

#include "platform/ui/Image.h"

namespace arena {

void AdvanceDropWait(bool &ready, float &elapsed, float waitTime, float dt, Image *bar) {
    if (ready) return;
    elapsed += dt;
    if (bar) bar->fillAmount = elapsed / waitTime;
    if (elapsed >= waitTime) {
        if (bar) bar->fillAmount = 0.0f;
        elapsed = 0.0f;
        ready = true;
    }
}

}  // namespace arena
