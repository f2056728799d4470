#pragma once

#include <string_view>

namespace arena {

/// Immediate-mode developer controls for components' OnDebugGui. The window app installs a backend
/// that draws them; without one (headless runs, tests) nothing is drawn and nothing is pressed.
class ImmediateGui {
public:
    /// A push button at (x, y) from the top left of the window, in screen pixels; true on the frame it was pressed.
    using ButtonFn = bool (*)(std::string_view label, float x, float y, float width, float height);

    static bool Button(std::string_view label, float x, float y, float width, float height);
    /// Returns the previous backend; nullptr removes it.
    static ButtonFn SetButtonBackend(ButtonFn backend);

private:
    static inline ButtonFn s_button = nullptr;
};

}  // namespace arena
