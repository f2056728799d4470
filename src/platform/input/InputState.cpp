#include "platform/input/InputState.h"

#include "platform/core/Log.h"
#include "platform/input/GestureThresholds.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace arena {

namespace {

// Frame times are sums of floats: thirty frames of 1/60 s come to a hair over 0.5 s and must still
// count as 0.5 s. Far below one frame, so it never lets a frame too many through.
constexpr double kTimeSlack = 1e-4;     // s
// Covers rounding in the distance and in the division by the scale, so a press right on an
// inclusive limit still counts: taps pass up to 20.001, swipes from 49.999.
constexpr float kDistanceSlack = 1e-3f; // reference px

enum Axis { kHorizontal, kVertical };

bool Within(double seconds, float limit) { return seconds <= static_cast<double>(limit) + kTimeSlack; }

}  // namespace

InputState &InputState::Instance() {
    static InputState state;
    return state;
}

void InputState::QueueScreenSize(int width, int height) {
    m_queue.push_back({QueuedKind::ScreenSize, width, height, {}, 0.0f});
}

void InputState::QueuePointerDown(int fingerId, Vector2 position) {
    m_queue.push_back({QueuedKind::Down, fingerId, 0, position, 0.0f});
}

void InputState::QueuePointerMove(int fingerId, Vector2 position) {
    m_queue.push_back({QueuedKind::Move, fingerId, 0, position, 0.0f});
}

void InputState::QueuePointerUp(int fingerId, Vector2 position) {
    m_queue.push_back({QueuedKind::Up, fingerId, 0, position, 0.0f});
}

void InputState::QueuePointerCancel(int fingerId) {
    m_queue.push_back({QueuedKind::Cancel, fingerId, 0, {}, 0.0f});
}

void InputState::QueueKey(KeyCode key, bool down) {
    m_queue.push_back({QueuedKind::Key, static_cast<int>(key), down ? 1 : 0, {}, 0.0f});
}

void InputState::QueueAxisOverride(std::string_view axis, float value) {
    // The slot is found or made here so that the queued event can carry an index instead of a
    // string. A new name is known to Axis from this moment, with value 0.
    int slot = 0;
    while (slot < static_cast<int>(m_overrides.size()) && m_overrides[slot].axis != axis) ++slot;
    if (slot == static_cast<int>(m_overrides.size())) m_overrides.push_back({std::string(axis), 0.0f});
    m_queue.push_back({QueuedKind::AxisOverride, slot, 0, {}, value});
}

void InputState::Reset() {
    // m_events is left alone: listeners may be walking it when a reset comes from game code.
    m_queue.clear();
    m_applying.clear();
    m_pointers.clear();
    m_touches.clear();
    m_overrides.clear();
    m_keyHeld.fill(0);
    m_keyDown.fill(0);
    m_keyUp.fill(0);
    m_axisValue.fill(0.0f);
    m_time = 0.0;
    m_lastTapTime = -1e9;
    m_lastTapPosition = Vector2::zero;
    m_lastTapCount = 0;
    m_screenWidth = static_cast<int>(kReferenceWidth);
    m_screenHeight = static_cast<int>(kReferenceHeight);
    m_mousePosition = Vector2::zero;
    m_fireSources = 0;
    m_mouseHeld = m_mouseDown = m_mouseUp = false;
    m_fireDown = m_fireUp = false;
    m_cursorVisible = true;
}

std::span<const InputState::PointerEvent> InputState::BeginFrame(float dt) {
    m_time += dt;
    // Erasing comes before the stage change below. A pointer shown as Ended last frame goes now,
    // while an EndsNextFrame one becomes Ended and stays for this frame; the other way round it
    // would vanish before polling saw it end.
    std::erase_if(m_pointers, [](const Pointer &p) { return p.stage == Stage::Ended; });
    for (Pointer &p : m_pointers) {
        if (p.stage == Stage::EndsNextFrame) p.stage = Stage::Ended;
        // The base for this frame's deltas, so it has to be taken before the queue moves any
        // pointer.
        p.framePosition = p.position;
        p.began = false;
    }
    m_keyDown.fill(0);
    m_keyUp.fill(0);
    m_mouseDown = m_mouseUp = false;
    m_fireDown = m_fireUp = false;
    m_events.clear();

    // Anything fed while this frame's events are applied waits for the next frame.
    std::swap(m_queue, m_applying);
    for (const Queued &e : m_applying) Apply(e);
    m_applying.clear();

    // Runs after the queue: a finger released this frame gets no Held, and one that moved gets its
    // Move first and then a Held.
    for (const Pointer &p : m_pointers)
        if (p.stage == Stage::Live && !p.began) m_events.push_back({PointerEventKind::Held, FingerOf(p)});
    BuildTouches();
    StepAxes(dt);
    return m_events;
}

float InputState::referenceScale() const {
    return std::sqrt((static_cast<float>(m_screenWidth) / kReferenceWidth) *
                     (static_cast<float>(m_screenHeight) / kReferenceHeight));
}

// A non-zero override wins, raw or not. At 0, Horizontal and Vertical fall through to the keys,
// while another overridden name gives 0 and still returns true.
bool InputState::Axis(std::string_view name, bool raw, float &value) const {
    bool named = false;
    for (const Override &o : m_overrides) {
        if (o.axis != name) continue;
        if (o.value != 0.0f) {
            value = o.value;
            return true;
        }
        named = true;
    }
    if (name == "Horizontal" || name == "Vertical") {
        const int axis = name == "Horizontal" ? kHorizontal : kVertical;
        value = raw ? KeyAxis(axis) : m_axisValue[axis];
        return true;
    }
    value = 0.0f;
    return named;
}

// Index 0 and anything outside the table read as not set, matching ApplyKey, which does not store
// them.
bool InputState::Flag(const KeyFlags &flags, KeyCode key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCodeCount && flags[i] != 0;
}

void InputState::Apply(const Queued &e) {
    switch (e.kind) {
    case QueuedKind::ScreenSize:
        // At least 1 each way, so referenceScale stays above 0; tap and swipe distances are
        // divided by it.
        m_screenWidth = std::max(1, e.a);
        m_screenHeight = std::max(1, e.b);
        break;
    case QueuedKind::Down: ApplyDown(e.a, e.point); break;
    case QueuedKind::Move: ApplyMove(e.a, e.point); break;
    case QueuedKind::Up: ApplyEnd(e.a, e.point, false); break;
    case QueuedKind::Cancel: ApplyEnd(e.a, e.point, true); break;
    case QueuedKind::Key: ApplyKey(static_cast<KeyCode>(e.a), e.b != 0); break;
    case QueuedKind::AxisOverride:
        // A reset between queuing and now took the slot away with the event.
        if (e.a < static_cast<int>(m_overrides.size())) m_overrides[e.a].value = Mathf::Clamp(e.value, -1.0f, 1.0f);
        break;
    }
}

void InputState::ApplyDown(int id, Vector2 position) {
    if (id == 0) m_mousePosition = position;
    if (FindLive(id)) {
        Log::WarningOnce("input|down-twice", "input: finger " + std::to_string(id) +
                                                 " went down again without going up; the second press is ignored");
        return;
    }
    const float scale = referenceScale();
    // Both the time and the distance run from the last tap's release to this press, whichever
    // finger made it. At 960 x 540 the scale is 0.5, so 10 px apart is 20 reference px and still
    // counts. After two such taps the next press gets tapCount 3.
    const bool again = Within(m_time - m_lastTapTime, GestureThresholds::kMultiTapSeconds) &&
                       Vector2::Distance(position, m_lastTapPosition) / scale <=
                           GestureThresholds::kMultiTapDistance + kDistanceSlack;
    Pointer p;
    p.id = id;
    p.position = p.framePosition = p.start = position;
    p.downTime = m_time;
    p.tapCount = again ? m_lastTapCount + 1 : 1;
    p.began = true;
    m_pointers.push_back(p);
    if (id == 0) m_mouseHeld = m_mouseDown = true;
    AddFireSource(+1);
    m_events.push_back({PointerEventKind::Down, FingerOf(p)});
}

void InputState::ApplyMove(int id, Vector2 position) {
    if (id == 0) m_mousePosition = position;
    Pointer *p = FindLive(id);
    // Without a press this is the mouse hovering, which changes only the mouse position above. A
    // move to the same spot makes no event.
    if (!p || (p->position.x == position.x && p->position.y == position.y)) return;
    p->position = position;
    m_events.push_back({PointerEventKind::Move, FingerOf(*p)});
}

void InputState::ApplyEnd(int id, Vector2 position, bool canceled) {
    // A cancel is queued with a zero position, so neither the mouse nor the pointer may take it
    // over.
    if (id == 0 && !canceled) m_mousePosition = position;
    Pointer *p = FindLive(id);
    if (!p) return;
    if (!canceled) p->position = position;
    // A press made this frame must still be polled as Began, so its end is put off by one frame.
    // The Up or Cancel event goes out now all the same.
    p->stage = p->began ? Stage::EndsNextFrame : Stage::Ended;
    p->canceled = canceled;
    if (id == 0) {
        m_mouseHeld = false;
        m_mouseUp = true;
    }
    AddFireSource(-1);

    PointerEvent e{canceled ? PointerEventKind::Cancel : PointerEventKind::Up, FingerOf(*p)};
    e.finger.canceled = canceled;
    if (!canceled) {
        const double age = m_time - p->downTime;
        const float distance = Vector2::Distance(p->position, p->start) / referenceScale();
        // Tap and swipe share the same time limit and differ by distance: at scale 1, a quick 20
        // px is a tap, 50 px a swipe and 35 px neither.
        e.tap = Within(age, GestureThresholds::kTapSeconds) &&
                distance <= GestureThresholds::kTapDistance + kDistanceSlack;
        e.swipe = !e.tap && Within(age, GestureThresholds::kSwipeSeconds) &&
                  distance >= GestureThresholds::kSwipeDistance - kDistanceSlack;
        // Only a tap moves the series on. A swipe or a long press leaves the earlier tap in place
        // for the next press to be measured against.
        if (e.tap) {
            m_lastTapTime = m_time;
            m_lastTapPosition = p->position;
            m_lastTapCount = p->tapCount;
        }
    }
    m_events.push_back(e);
}

void InputState::ApplyKey(KeyCode key, bool down) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCodeCount) return;
    // Auto-repeat sends downs for a key already held; only a change is an edge.
    if ((m_keyHeld[i] != 0) == down) return;
    m_keyHeld[i] = down ? 1 : 0;
    (down ? m_keyDown : m_keyUp)[i] = 1;
    // Sits after the repeat check, so one hold of LeftControl adds one source and its release
    // removes it. Counting repeated downs would leave Fire1 held after the key is up.
    if (key == KeyCode::LeftControl) AddFireSource(down ? +1 : -1);
}

// Edges come from leaving or reaching zero: a second finger makes no new down, and Fire1 goes up
// with the last source. A press and release in one frame runs 0, 1, 0 and sets both flags.
void InputState::AddFireSource(int delta) {
    const int before = m_fireSources;
    m_fireSources = std::max(0, m_fireSources + delta);
    if (before == 0 && m_fireSources > 0) m_fireDown = true;
    if (before > 0 && m_fireSources == 0) m_fireUp = true;
}

// Ended pointers stay listed for polling, so one id can appear twice when a finger lifts and lands
// again within a frame; only the Live one takes events. The result points into m_pointers and must
// not be kept across an ApplyDown, which may move the elements.
InputState::Pointer *InputState::FindLive(int id) {
    for (Pointer &p : m_pointers)
        if (p.id == id && p.stage == Stage::Live) return &p;
    return nullptr;
}

Finger InputState::FingerOf(const Pointer &p) const {
    Finger f;
    f.index = p.id;
    f.screenPosition = p.position;
    f.lastScreenPosition = p.framePosition;
    f.startScreenPosition = p.start;
    f.age = static_cast<float>(m_time - p.downTime);
    return f;
}

float InputState::KeyAxis(int axis) const {
    const bool plus = axis == kHorizontal ? KeyHeld(KeyCode::RightArrow) || KeyHeld(KeyCode::D)
                                          : KeyHeld(KeyCode::UpArrow) || KeyHeld(KeyCode::W);
    const bool minus = axis == kHorizontal ? KeyHeld(KeyCode::LeftArrow) || KeyHeld(KeyCode::A)
                                           : KeyHeld(KeyCode::DownArrow) || KeyHeld(KeyCode::S);
    // Opposite keys cancel to 0, and two keys for the same direction count once.
    return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

void InputState::BuildTouches() {
    m_touches.clear();
    for (const Pointer &p : m_pointers) {
        Touch t;
        t.fingerId = p.id;
        t.position = p.position;
        t.deltaPosition = p.began ? Vector2::zero : p.position - p.framePosition;
        t.tapCount = p.tapCount;
        // Tested first, so a press that also ended this frame shows Began. By the next frame
        // BeginFrame has cleared began and set Ended, and the second branch applies.
        if (p.began)
            t.phase = TouchPhase::Began;
        else if (p.stage == Stage::Ended)
            t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f)
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        m_touches.push_back(t);
    }
}

void InputState::StepAxes(float dt) {
    for (int axis = kHorizontal; axis <= kVertical; ++axis) {
        const float target = KeyAxis(axis);
        float &value = m_axisValue[axis];
        if (target != 0.0f) {
            // Turning around starts from rest instead of gliding back through zero.
            if (value * target < 0.0f) value = 0.0f;
            // With a dt of 0.1 s, a held key takes the value from 0 through 0.3, 0.6 and 0.9 to 1,
            // where it stops. Reversing at 0.9 gives -0.3 on the next step.
            value = Mathf::MoveTowards(value, target, kAxisSensitivity * dt);
        } else {
            value = Mathf::MoveTowards(value, 0.0f, kAxisGravity * dt);
        }
    }
}

}  // namespace arena
