#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

#include <string>

namespace arena {

namespace {

const InputState &State() { return InputState::Instance(); }

// Gates the GetButton calls: a false here ends their && early, so an unknown name reads as not
// pressed. The name is part of the log key, which keeps two different wrong names apart.
bool IsFire1(std::string_view name) {
    if (name == "Fire1") return true;
    Log::ErrorOnce("input|button|" + std::string(name),
                   "input: there is no button \"" + std::string(name) + "\"; the one button is Fire1");
    return false;
}

float ReadAxis(std::string_view name, bool raw) {
    float value = 0.0f;
    // Succeeds for overridden names too, so an extra axis fed through InputSource is no error,
    // even while its value is 0.
    if (State().Axis(name, raw, value)) return value;
    Log::ErrorOnce("input|axis|" + std::string(name),
                   "input: there is no axis \"" + std::string(name) + "\"; use Horizontal or Vertical");
    return 0.0f;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto &touches = State().touches();
    // With two touches, index 2 is already out of range and gets a default Touch.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::ErrorOnce("input|touch-index", "input: GetTouch(" + std::to_string(index) + ") with " +
                                                std::to_string(touches.size()) + " touches; loop to touchCount()");
        return Touch{};
    }
    return touches[index];
}

Vector3 Input::mousePosition() {
    const Vector2 p = State().mousePosition();
    return {p.x, p.y, 0.0f};
}

// These flags follow finger 0 alone. A touch with id 1 leaves them unset, though it does press
// Fire1.
bool Input::GetMouseButton(int button) { return button == 0 && State().mouseHeld(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().mouseDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().mouseUp(); }

bool Input::GetKey(KeyCode key) { return State().KeyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return State().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().KeyUp(key); }

bool Input::cursorVisible() { return State().cursorVisible(); }
void Input::SetCursorVisible(bool visible) { InputState::Instance().SetCursorVisible(visible); }

bool Input::GetButton(std::string_view name) { return IsFire1(name) && State().fireHeld(); }
bool Input::GetButtonDown(std::string_view name) { return IsFire1(name) && State().fireDown(); }
bool Input::GetButtonUp(std::string_view name) { return IsFire1(name) && State().fireUp(); }

float Input::GetAxis(std::string_view name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return ReadAxis(name, true); }

int Input::screenWidth() { return State().screenWidth(); }
int Input::screenHeight() { return State().screenHeight(); }
float Input::ReferenceScale() { return State().referenceScale(); }

}  // namespace arena
