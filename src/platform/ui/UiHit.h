#pragma once

namespace arena {

class Graphic;
class UiControl;

/// What lies under a screen point: the topmost graphic that takes presses, and the control it belongs to.
struct UiHit {
    Graphic *graphic = nullptr;    // null: nothing of the UI there
    UiControl *control = nullptr;  // the nearest enabled control on its object or above; null for plain art

    explicit operator bool() const { return graphic != nullptr; }
};

}  // namespace arena
