#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <span>
#include <vector>

namespace arena {

class Canvas;
class Scene;
class UiControl;

/// A scene's UI: its enabled canvases, and the presses fingers make on controls. Created by the first
/// Canvas that is enabled; it answers TouchGestures' "is this press the UI's?" with the hit test and
/// routes the UI pointer events to the control each press started on (so a press that slides off a
/// button and back still belongs to it, and one started elsewhere never clicks it).
/// A horizontal drag that starts on a control inside a SnapScrollList is handed to the list.
class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene &scene);

    /// The scene's system, added (and hooked into TouchGestures) on first use.
    static UiSystem &Of(Scene &scene);
    static UiSystem *Find(const Scene &scene);

    void Register(Canvas &canvas);
    void Unregister(Canvas &canvas);
    std::uint64_t NextSequence() { return ++m_sequence; }
    /// Enabled root canvases in draw order (ascending sortingOrder, then first enabled first).
    std::span<Canvas *const> canvases();

    /// The control finger `fingerId` is working, or null.
    UiControl *PressedControl(int fingerId) const;

    void PointerDown(const Finger &finger);
    void PointerMove(const Finger &finger);
    void PointerUp(const Finger &finger);

private:
    struct Press {
        int finger = 0;
        Ref<UiControl> control;
    };

    Press *FindPress(int fingerId);
    /// Hands a drag on a control inside a list to the list, once it is clearly sideways.
    void MaybeHandToList(Press &press, const Finger &finger);

    Scene &m_scene;
    std::vector<Canvas *> m_canvases;  // enabled ones; a canvas leaves in OnDisable
    std::vector<Press> m_presses;
    std::uint64_t m_sequence = 0;
};

}  // namespace arena
