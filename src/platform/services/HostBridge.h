#pragma once

#include <functional>
#include <string>
#include <vector>

namespace arena {

class Scene;

/// Calls actions of the host application by name (on a phone: methods of the running activity; the
/// ad glue asks for rewarded videos this way). On a desktop the host is simulated: each call is
/// logged, and a rewarded video reports a completed view after `kSimulatedVideoSeconds`, so offers
/// can be played through without a phone.
class HostBridge {
public:
    using CompletionHandler = std::function<void(const std::string &action, bool completed)>;

    /// Asks the host to run `action`. `onDone` (may be empty) hears how a rewarded action ended.
    static void Call(const std::string &action, CompletionHandler onDone = {});
    /// Advances the simulated host (the app calls it once a frame with the frame's time).
    static void Advance(float dt);
    /// Actions asked for so far, oldest first (for tests and the debug GUI).
    static const std::vector<std::string> &calls();
    static void ResetForTests();

    /// Whether an action name is a rewarded video (its completion pays a reward).
    static bool IsRewarded(const std::string &action);

    static constexpr float kSimulatedVideoSeconds = 1.5f;
};

}  // namespace arena
