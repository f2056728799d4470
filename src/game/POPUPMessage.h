#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

#include <functional>
#include <span>

namespace arena {

/// How a popup leaves the screen.
enum class message_type { move_up = 0, fade_out = 1 };

inline std::span<const EnumEntry> EnumEntries(message_type *) {
    static const EnumEntry e[] = {{"move_up", 0}, {"fade_out", 1}};
    return e;
}

/// Animates a placed popup once, then destroys its object.
/// move_up rises kRise canvas units over kRiseSeconds; fade_out holds kFadeDelay, then fades over kFadeSeconds.
class POPUPMessage : public Component {
public:
    static constexpr float kRise = 50.0f;          // canvas units
    static constexpr float kRiseSeconds = 1.5f;
    static constexpr float kFadeDelay = 1.0f;      // seconds fully visible
    static constexpr float kFadeSeconds = 2.0f;

    message_type msgType = message_type::move_up;

    void Start() override;

    static void Describe(TypeInfo<POPUPMessage> &t);

private:
    void DestroySelf();
    std::function<void()> DestroyWhenDone();
};

}  // namespace arena
