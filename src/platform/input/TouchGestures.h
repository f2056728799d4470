#pragma once

#include "platform/core/SceneSystem.h"
#include "platform/input/FingerEvent.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <vector>

namespace arena {

class Scene;

/// Brings input up to date at frame step 1 and turns what the fingers did into gesture events.
/// - Per finger, in the order things happened: onFingerDown; onFingerHeld once a frame from the frame
///   after it went down while it stays down; on release onFingerUp, then onTap or onSwipeEnd.
/// - Tap: released within 0.5 s and within 20 reference px of the start. Swipe: released within 0.5 s
///   at least 50 reference px from the start. Limits are inclusive (GestureThresholds); a cancel is neither.
/// - A finger that goes down where the UI hit test says there is an interactable control is the UI's:
///   it raises onUiPointerDown/Move/Up and none of the game events, until it is released.
class TouchGestures : public SceneSystem {
public:
    /// The scene's system, added on first use.
    static TouchGestures &Of(Scene &scene);

    /// Whether a screen point (px) lies on an interactable UI control; unset means there is no UI.
    void SetUiHitTest(std::function<bool(Vector2)> hitsInteractable);

    FingerEvent onFingerDown{"onFingerDown"};
    FingerEvent onFingerHeld{"onFingerHeld"};
    FingerEvent onFingerUp{"onFingerUp"};
    FingerEvent onTap{"onTap"};
    FingerEvent onSwipeEnd{"onSwipeEnd"};
    FingerEvent onUiPointerDown{"onUiPointerDown"};
    FingerEvent onUiPointerMove{"onUiPointerMove"};
    FingerEvent onUiPointerUp{"onUiPointerUp"};  // also on a cancel, with finger.canceled set

    void OnInput(Scene &scene) override;

private:
    struct Owner {
        int fingerId = 0;
        bool ui = false;
    };

    /// Whose the finger is; null for one that went down before this system existed.
    Owner *Find(int fingerId);

    std::function<bool(Vector2)> m_uiHitTest;
    std::vector<Owner> m_owners;  // fingers down now
};

}  // namespace arena
