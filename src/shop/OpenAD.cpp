#include "shop/OpenAD.h"

#include "platform/services/HostBridge.h"

#include <utility>

namespace arena {

OpenAD &OpenAD::Instance() {
    static OpenAD glue;
    return glue;
}

void OpenAD::BrelAD(const std::string &actionName, bool /*openBanner*/) { HostBridge::Call(actionName); }

void OpenAD::ADVideo(const std::string &actionName, std::function<void()> action) {
    HostBridge::Call(actionName, [action = std::move(action)](const std::string &, bool completed) {
        if (completed && action) action();
    });
}

}  // namespace arena
