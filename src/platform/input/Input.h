#pragma once

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace arena {

/// What game code polls: fingers, the mouse, keys, the Fire1 button and the Horizontal/Vertical axes,
/// all as of this frame. The scene's TouchGestures system brings it up to date at frame step 1
/// (the app creates it with TouchGestures::Of(scene)); edges ("Down", "Up") last that one frame.
/// - The mouse is finger 0 and is listed among the touches while its button is held.
/// - A key or button pressed and released within one frame reports both edges that frame and is not
///   held; a touch that does the same shows Began that frame and Ended the next.
class Input {
public:
    static int touchCount();
    /// Touch `index` (0..touchCount()-1) in the order the fingers went down.
    static Touch GetTouch(int index);

    /// px, origin bottom left; z is 0. Follows the mouse even with no button held.
    static Vector3 mousePosition();
    /// Only button 0 (the left button, finger 0) exists; others are never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    /// "Fire1": held while any finger (the mouse among them) or LeftControl is.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    /// "Horizontal" (A/D, left/right arrows) or "Vertical" (S/W, down/up arrows), -1..1, easing toward
    /// the keys at 3 units/s; a non-zero override (the on-screen stick) is returned as it is instead.
    static float GetAxis(std::string_view name);
    /// As GetAxis, without the easing: -1, 0 or 1 from the keys.
    static float GetAxisRaw(std::string_view name);

    /// Whether the system pointer shows over the window; the window applies it every frame.
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);

    static int screenWidth();   // px
    static int screenHeight();  // px
    /// Real pixels per 1920 x 1080 reference pixel: sqrt((w / 1920) * (h / 1080)), the rule of a UI canvas
    /// scaled with the screen matching width and height half and half. The UI lays out with it too.
    static float ReferenceScale();
};

}  // namespace arena
