/*
 * Passes window or script events on to the queue of the one InputState, where they wait for the
 * next BeginFrame. Reset is the exception: it acts at once and also drops whatever is still
 * queued.
 */
#include "platform/input/InputSource.h"

#include "platform/input/InputState.h"

namespace arena {

void InputSource::SetScreenSize(int width, int height) { InputState::Instance().QueueScreenSize(width, height); }

void InputSource::PointerDown(int fingerId, float x, float y) {
    InputState::Instance().QueuePointerDown(fingerId, {x, y});
}

void InputSource::PointerMove(int fingerId, float x, float y) {
    InputState::Instance().QueuePointerMove(fingerId, {x, y});
}

void InputSource::PointerUp(int fingerId, float x, float y) { InputState::Instance().QueuePointerUp(fingerId, {x, y}); }

// Takes no position, as the finger ends where it last was.
void InputSource::PointerCancel(int fingerId) { InputState::Instance().QueuePointerCancel(fingerId); }

void InputSource::Key(KeyCode key, bool down) { InputState::Instance().QueueKey(key, down); }

void InputSource::SetAxisOverride(std::string_view axis, float value) {
    InputState::Instance().QueueAxisOverride(axis, value);
}

void InputSource::Reset() { InputState::Instance().Reset(); }

}  // namespace arena
