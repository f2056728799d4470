#include "platform/input/InputSource.h"

#include "platform/input/InputState.h"

#include <utility>

namespace arena {
namespace {

InputSource::Tap &CurrentTap() {
    static InputSource::Tap tap;
    return tap;
}

void Offer(InputSource::Event event) {
    if (const InputSource::Tap &tap = CurrentTap(); tap && !tap(event)) return;
    InputSource::Deliver(event);
}

InputSource::Event Pointer(InputSource::Event::Kind kind, int fingerId, float x, float y) {
    InputSource::Event e;
    e.kind = kind;
    e.id = fingerId;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

void InputSource::SetScreenSize(int width, int height) {
    Event e;
    e.kind = Event::Kind::ScreenSize;
    e.id = width;
    e.extra = height;
    Offer(std::move(e));
}

void InputSource::PointerDown(int fingerId, float x, float y) { Offer(Pointer(Event::Kind::Down, fingerId, x, y)); }

void InputSource::PointerMove(int fingerId, float x, float y) { Offer(Pointer(Event::Kind::Move, fingerId, x, y)); }

void InputSource::PointerUp(int fingerId, float x, float y) { Offer(Pointer(Event::Kind::Up, fingerId, x, y)); }

void InputSource::PointerCancel(int fingerId) { Offer(Pointer(Event::Kind::Cancel, fingerId, 0.0f, 0.0f)); }

void InputSource::Key(KeyCode key, bool down) {
    Event e;
    e.kind = Event::Kind::Key;
    e.id = static_cast<int>(key);
    e.extra = down ? 1 : 0;
    Offer(std::move(e));
}

void InputSource::SetAxisOverride(std::string_view axis, float value) {
    Event e;
    e.kind = Event::Kind::Axis;
    e.axis = std::string(axis);
    e.x = value;
    Offer(std::move(e));
}

void InputSource::Reset() { InputState::Instance().Reset(); }

void InputSource::SetTap(Tap tap) { CurrentTap() = std::move(tap); }

void InputSource::Deliver(const Event &e) {
    InputState &state = InputState::Instance();
    switch (e.kind) {
        case Event::Kind::ScreenSize: state.QueueScreenSize(e.id, e.extra); break;
        case Event::Kind::Down: state.QueuePointerDown(e.id, {e.x, e.y}); break;
        case Event::Kind::Move: state.QueuePointerMove(e.id, {e.x, e.y}); break;
        case Event::Kind::Up: state.QueuePointerUp(e.id, {e.x, e.y}); break;
        case Event::Kind::Cancel: state.QueuePointerCancel(e.id); break;
        case Event::Kind::Key:
            if (e.id > 0 && e.id < kKeyCodeCount) state.QueueKey(static_cast<KeyCode>(e.id), e.extra != 0);
            break;
        case Event::Kind::Axis: state.QueueAxisOverride(e.axis, e.x); break;
    }
}

}  // namespace arena
