#include "platform/services/HostVideoScreen.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/services/HostBridge.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace arena {

void HostVideoScreen::Close() {
    HostBridge::CloseVideo();
    Refresh();
}

void HostVideoScreen::Refresh() {
    const HostBridge::Video *video = HostBridge::PendingVideo();
    if (SceneObject *panel = screen.Get(); panel && panel->activeSelf() != (video != nullptr)) panel->SetActive(video != nullptr);
    if (!video) return;
    if (Text *label = countdown.Get())
        label->text = std::to_string(static_cast<int>(std::ceil(std::fmax(video->remaining, 0.0f))));
    if (Text *label = action.Get()) label->text = video->action;
}

void HostVideoScreen::Describe(TypeInfo<HostVideoScreen> &t) {
    t.Field("screen", &HostVideoScreen::screen)
        .Field("countdown", &HostVideoScreen::countdown)
        .Field("action", &HostVideoScreen::action)
        .Method("Close", &HostVideoScreen::Close);
}

ARENA_DESCRIBED(HostVideoScreen)

}  // namespace arena
