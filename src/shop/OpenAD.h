#pragma once

#include <functional>
#include <string>

namespace arena {

/// The ad glue: hands an action name to the host application, which decides what advert it is.
/// Rewarded videos name the operation that grants the reward; it runs once for each video watched to
/// its end and never for one closed early.
class OpenAD {
public:
    static OpenAD &Instance();

    /// An interstitial (or banner) placement; `openBanner` is passed on for the host's own use.
    void BrelAD(const std::string &actionName, bool openBanner);
    void ADVideo(const std::string &actionName, std::function<void()> action);
};

}  // namespace arena
