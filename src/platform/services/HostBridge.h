#pragma once

#include <functional>
#include <string>
#include <vector>

namespace arena {

class Scene;

/// Calls actions of the host application by name (on a phone: methods of the running activity; the
/// ad glue asks for rewarded videos this way). On a desktop the host is simulated:
/// - every call is logged; interstitials and banners show nothing, so they never cover the game;
/// - a rewarded video plays for `kSimulatedVideoSeconds` (a HostVideoScreen shows it full screen with its
///   countdown) and then reports a completed view; CloseVideo() before that reports it not completed.
/// One rewarded video plays at a time: asking for another while one plays reports the new one not completed.
class HostBridge {
public:
    using CompletionHandler = std::function<void(const std::string &action, bool completed)>;

    struct Video {
        std::string action;
        float remaining = 0.0f;  // s until it counts as watched
        CompletionHandler onDone;
    };

    /// Asks the host to run `action`. `onDone` (may be empty) hears how a rewarded action ended.
    static void Call(const std::string &action, CompletionHandler onDone = {});
    /// Advances the simulated host (the app calls it once a frame with the frame's time).
    static void Advance(float dt);
    /// The simulated rewarded video playing now, or null.
    static const Video *PendingVideo();
    /// Closes the playing video early: its reward is not granted. False when none plays.
    static bool CloseVideo();
    /// Actions asked for so far, oldest first (for tests and the debug GUI).
    static const std::vector<std::string> &calls();
    /// Forgets the call log and drops a playing video unreported (a new session starts clean).
    static void Reset();
    static void ResetForTests() { Reset(); }

    /// Whether an action name is a rewarded video (its completion pays a reward).
    static bool IsRewarded(const std::string &action);

    static constexpr float kSimulatedVideoSeconds = 5.0f;
};

}  // namespace arena
