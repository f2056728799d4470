/*
 * Forwards button calls through one shared function pointer, checked for null first; swapping it
 * hands back the old one for restoring.
 */
#include "platform/core/ImmediateGui.h"

namespace arena {

bool ImmediateGui::Button(std::string_view label, float x, float y, float width, float height) {
    return s_button != nullptr && s_button(label, x, y, width, height);
}

ImmediateGui::ButtonFn ImmediateGui::SetButtonBackend(ButtonFn backend) {
    const ButtonFn previous = s_button;
    s_button = backend;
    return previous;
}

}  // namespace arena
