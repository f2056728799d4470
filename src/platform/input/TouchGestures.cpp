#include "platform/input/TouchGestures.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"

#include <memory>
#include <utility>

namespace arena {

TouchGestures &TouchGestures::Of(Scene &scene) {
    if (auto *system = scene.GetSystem<TouchGestures>()) return *system;
    return scene.AddSystem(std::make_unique<TouchGestures>());
}

void TouchGestures::SetUiHitTest(std::function<bool(Vector2)> hitsInteractable) {
    m_uiHitTest = std::move(hitsInteractable);
}

void TouchGestures::OnInput(Scene &) {
    using Kind = InputState::PointerEventKind;
    for (const InputState::PointerEvent &e : InputState::Instance().BeginFrame(Time::unscaledDeltaTime)) {
        Finger finger = e.finger;
        if (e.kind == Kind::Down) {
            // Asked once: a press that starts on a button stays the button's wherever it moves.
            const bool ui = m_uiHitTest && m_uiHitTest(finger.screenPosition);
            // An input reset mid-press leaves the old owner behind; the new press replaces it.
            std::erase_if(m_owners, [&](const Owner &o) { return o.fingerId == finger.index; });
            m_owners.push_back({finger.index, ui});
            finger.isOverUi = ui;
            (ui ? onUiPointerDown : onFingerDown).Invoke(finger);
            continue;
        }
        Owner *owner = Find(finger.index);
        if (!owner) continue;
        finger.isOverUi = owner->ui;
        switch (e.kind) {
        case Kind::Down: break;
        case Kind::Move:
            if (finger.isOverUi) onUiPointerMove.Invoke(finger);
            break;
        case Kind::Held:
            if (!finger.isOverUi) onFingerHeld.Invoke(finger);
            break;
        case Kind::Up:
        case Kind::Cancel:
            std::erase_if(m_owners, [&](const Owner &o) { return o.fingerId == finger.index; });
            if (finger.isOverUi) {
                onUiPointerUp.Invoke(finger);
                break;
            }
            onFingerUp.Invoke(finger);
            if (e.tap) onTap.Invoke(finger);
            if (e.swipe) onSwipeEnd.Invoke(finger);
            break;
        }
    }
}

TouchGestures::Owner *TouchGestures::Find(int fingerId) {
    for (Owner &o : m_owners)
        if (o.fingerId == fingerId) return &o;
    return nullptr;
}

}  // namespace arena
