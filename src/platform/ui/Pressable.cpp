/*
 * Turns one finger's press into a tint and, on release, a click. OnPointerDown keeps the finger's
 * index in m_finger, and events of other fingers are dropped until that press ends. ApplyTint
 * works the colour out from this state.
 */
#include "platform/ui/Pressable.h"

#include "platform/core/SceneObject.h"

namespace arena {

Graphic *Pressable::tintTarget() const {
    if (Graphic *g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Pressable::OnPointerDown(const Finger &finger) {
    if (m_finger >= 0) return;  // one finger works a button at a time
    m_finger = finger.index;
    m_over = true;
    ApplyTint();
}

void Pressable::OnPointerDrag(const Finger &finger, bool over) {
    if (finger.index != m_finger) return;
    m_over = over;
    ApplyTint();
}

void Pressable::OnPointerUp(const Finger &finger, bool over) {
    if (finger.index != m_finger) return;
    // The press is over before OnClick runs, so a handler that reads pressed() gets false.
    m_finger = -1;
    m_over = false;
    const bool click = over && !finger.canceled && IsInteractable();
    ApplyTint();
    if (click) OnClick();
}

void Pressable::OnPointerCancel(const Finger &finger) {
    if (finger.index != m_finger) return;
    m_finger = -1;
    m_over = false;
    ApplyTint();
}

bool Pressable::Click() {
    if (!IsInteractable()) return false;
    OnClick();
    return true;
}

void Pressable::OnEnable() { ApplyTint(); }

void Pressable::OnDisable() {
    // With the finger forgotten, its later release matches nothing and cannot click.
    m_finger = -1;
    m_over = false;
    if (Graphic *g = tintTarget()) g->tint = disabledColor;
}

// Interactability can change without a pointer event, so the tint is worked out again each frame.
void Pressable::LateUpdate() { ApplyTint(); }

void Pressable::ApplyTint() {
    Graphic *g = tintTarget();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : pressed() ? pressedColor : normalColor;
}

}  // namespace arena
