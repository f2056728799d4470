#pragma once

#include <string>

namespace arena {

/// The store services of the device: initialisation and the store-review prompt. On a desktop the
/// prompt is a log line; the counters the prompt's rules need live in the stored settings under the
/// service's own keys, which the game never touches.
class MobileServices {
public:
    static bool IsInitialized();
    static void Initialize();
    /// Whether a review prompt may be shown now: after a few sessions, never twice in one run.
    static bool CanRequestRating();
    static void RequestRating();

    /// For tests: forget this run's state.
    static void ResetForTests();

    static constexpr const char *kSessionsKey = "MobileServices.Sessions";
    static constexpr const char *kRatedKey = "MobileServices.RatingRequested";
    static constexpr int kSessionsBeforePrompt = 3;
};

}  // namespace arena
