#pragma once

#include "platform/input/Finger.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// What the player's hands are doing, as of this frame: held keys and fingers with this frame's edges,
/// the virtual axes, and the platform events waiting for the next frame. One per process; Input reads
/// it, InputSource feeds it, and the scene's TouchGestures advances it at frame step 1.
class InputState {
public:
    enum class PointerEventKind { Down, Move, Up, Cancel, Held };
    /// One thing a finger did this frame. Down/Move/Up/Cancel come in the order they happened; then one
    /// Held for every finger still down that went down before this frame.
    struct PointerEvent {
        PointerEventKind kind = PointerEventKind::Down;
        Finger finger;       // as it was right after the event; isOverUi is TouchGestures' to answer
        bool tap = false;    // Up only: quick and short
        bool swipe = false;  // Up only: quick and long
    };

    static constexpr float kReferenceWidth = 1920.0f;   // px
    static constexpr float kReferenceHeight = 1080.0f;  // px
    static constexpr float kAxisSensitivity = 3.0f;     // units/s toward a pressed direction
    static constexpr float kAxisGravity = 3.0f;         // units/s back to rest when released

    static InputState &Instance();

    // Feeding: everything waits for the next BeginFrame and is applied in the order it came.
    void QueueScreenSize(int width, int height);
    void QueuePointerDown(int fingerId, Vector2 position);
    void QueuePointerMove(int fingerId, Vector2 position);
    void QueuePointerUp(int fingerId, Vector2 position);
    void QueuePointerCancel(int fingerId);
    void QueueKey(KeyCode key, bool down);
    void QueueAxisOverride(std::string_view axis, float value);
    /// Forgets every press, edge, override and queued event; the screen goes back to the reference size.
    void Reset();

    /// Starts a frame of `dt` seconds: drops last frame's edges, applies the queue, steps the smoothed
    /// axes. The returned events stay valid until the next BeginFrame.
    std::span<const PointerEvent> BeginFrame(float dt);

    // Reading.
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    /// Real pixels per reference pixel: sqrt((w / 1920) * (h / 1080)), a UI canvas matching width and
    /// height half and half; 1 at 1920 x 1080, 0.5 at 960 x 540.
    float referenceScale() const;
    const std::vector<Touch> &touches() const { return m_touches; }
    Vector2 mousePosition() const { return m_mousePosition; }
    bool mouseHeld() const { return m_mouseHeld; }
    bool mouseDown() const { return m_mouseDown; }
    bool mouseUp() const { return m_mouseUp; }
    bool KeyHeld(KeyCode key) const { return Flag(m_keyHeld, key); }
    bool KeyDown(KeyCode key) const { return Flag(m_keyDown, key); }
    bool KeyUp(KeyCode key) const { return Flag(m_keyUp, key); }
    bool fireHeld() const { return m_fireSources > 0; }
    bool fireDown() const { return m_fireDown; }
    bool fireUp() const { return m_fireUp; }
    bool cursorVisible() const { return m_cursorVisible; }
    void SetCursorVisible(bool visible) { m_cursorVisible = visible; }
    /// A virtual axis, -1..1; false for a name that is neither Horizontal, Vertical nor overridden.
    bool Axis(std::string_view name, bool raw, float &value) const;

private:
    enum class QueuedKind : std::uint8_t { ScreenSize, Down, Move, Up, Cancel, Key, AxisOverride };
    struct Queued {
        QueuedKind kind;
        int a = 0;  // finger id, key, override slot or width
        int b = 0;  // key down (0/1) or height
        Vector2 point;
        float value = 0.0f;
    };
    enum class Stage : std::uint8_t {
        Live,
        EndsNextFrame,  // went down and up in one frame: polling sees Began now and Ended next frame
        Ended,          // shown as Ended or Canceled this frame, dropped at the next
    };
    struct Pointer {
        int id = 0;
        Vector2 position;
        Vector2 framePosition;  // at the end of the previous frame
        Vector2 start;
        double downTime = 0.0;
        int tapCount = 1;
        Stage stage = Stage::Live;
        bool began = false;  // went down this frame
        bool canceled = false;
    };
    struct Override {
        std::string axis;
        float value = 0.0f;
    };
    using KeyFlags = std::array<std::uint8_t, kKeyCodeCount>;

    static bool Flag(const KeyFlags &flags, KeyCode key);
    void Apply(const Queued &event);
    void ApplyDown(int id, Vector2 position);
    void ApplyMove(int id, Vector2 position);
    void ApplyEnd(int id, Vector2 position, bool canceled);
    void ApplyKey(KeyCode key, bool down);
    void AddFireSource(int delta);
    Pointer *FindLive(int id);
    Finger FingerOf(const Pointer &p) const;
    float KeyAxis(int axis) const;
    void BuildTouches();
    void StepAxes(float dt);

    std::vector<Queued> m_queue;     // fed between frames
    std::vector<Queued> m_applying;  // swapped with m_queue while a frame applies it
    std::vector<PointerEvent> m_events;
    std::vector<Pointer> m_pointers;  // in the order they went down
    std::vector<Touch> m_touches;
    std::vector<Override> m_overrides;  // slots are kept once named, so queuing never allocates again
    KeyFlags m_keyHeld{};
    KeyFlags m_keyDown{};
    KeyFlags m_keyUp{};
    std::array<float, 2> m_axisValue{};  // smoothed Horizontal, Vertical
    double m_time = 0.0;                 // s, sum of frame times
    double m_lastTapTime = -1e9;         // s
    Vector2 m_lastTapPosition;
    int m_lastTapCount = 0;
    int m_screenWidth = 1920;   // px
    int m_screenHeight = 1080;  // px
    Vector2 m_mousePosition;
    int m_fireSources = 0;  // held things that press Fire1: fingers (the mouse among them) and LeftControl
    bool m_mouseHeld = false;
    bool m_mouseDown = false;
    bool m_mouseUp = false;
    bool m_fireDown = false;
    bool m_fireUp = false;
    bool m_cursorVisible = true;
};

}  // namespace arena
