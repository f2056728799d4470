/*
 * Routes fingers to UI controls and keeps the scene's canvases sorted. Of wires the system to
 * TouchGestures, whose events drive m_presses: a down on an interactable control adds an entry for
 * that finger, moves go to that control wherever the finger is, and the up removes the entry. A
 * sideways drag can pass the press on to a surrounding SnapScrollList. Controls are held by Ref
 * and fetched again at each event, since one may go away mid-press.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Scene.h"
#include "platform/input/GestureThresholds.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SnapScrollList.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace arena {

UiSystem::UiSystem(Scene &scene) : m_scene(scene) {
    // Starting capacities, not limits.
    m_canvases.reserve(8);
    m_presses.reserve(10);
}

UiSystem &UiSystem::Of(Scene &scene) {
    // The listeners below are added only on creation, so calling Of again does not deliver a touch
    // twice.
    if (UiSystem *ui = scene.GetSystem<UiSystem>()) return *ui;
    TouchGestures &gestures = TouchGestures::Of(scene);
    UiSystem &ui = scene.AddSystem(std::make_unique<UiSystem>(scene));
    gestures.SetUiHitTest([&scene](Vector2 p) { return UiTree::HitsInteractable(scene, p); });
    gestures.onUiPointerDown.AddListener([&ui](const Finger &f) { ui.PointerDown(f); });
    gestures.onUiPointerMove.AddListener([&ui](const Finger &f) { ui.PointerMove(f); });
    gestures.onUiPointerUp.AddListener([&ui](const Finger &f) { ui.PointerUp(f); });
    return ui;
}

UiSystem *UiSystem::Find(const Scene &scene) { return scene.GetSystem<UiSystem>(); }

void UiSystem::Register(Canvas &canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) m_canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas &canvas) { std::erase(m_canvases, &canvas); }

std::span<Canvas *const> UiSystem::canvases() {
    // Insertion sort in place: a handful of canvases, already in order nearly always, and no allocation.
    auto before = [](const Canvas *a, const Canvas *b) {
        // Equal sortingOrder falls back to sequence(), so the order does not depend on which
        // canvas registered first.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->sequence() < b->sequence();
    };
    for (size_t i = 1; i < m_canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(m_canvases[j], m_canvases[j - 1]); --j)
            std::swap(m_canvases[j], m_canvases[j - 1]);
    return m_canvases;
}

UiControl *UiSystem::PressedControl(int fingerId) const {
    for (const Press &p : m_presses)
        if (p.finger == fingerId) return p.control.Get();
    return nullptr;
}

UiSystem::Press *UiSystem::FindPress(int fingerId) {
    for (Press &p : m_presses)
        if (p.finger == fingerId) return &p;
    return nullptr;
}

void UiSystem::PointerDown(const Finger &finger) {
    // An input reset mid-press leaves the old press behind; the control must not stay pressed.
    if (Press *stale = FindPress(finger.index)) {
        // Copied out because the erase destroys the entry that stale points to.
        const Ref<UiControl> old = stale->control;
        std::erase_if(m_presses, [&](const Press &p) { return p.finger == finger.index; });
        if (UiControl *c = old.Get()) c->OnPointerCancel(finger);
    }
    const UiHit hit = UiTree::Raycast(m_scene, finger.screenPosition);
    if (!hit.control || !hit.control->IsInteractable()) return;
    m_presses.push_back({finger.index, Ref<UiControl>(hit.control)});
    hit.control->OnPointerDown(finger);
}

void UiSystem::PointerMove(const Finger &finger) {
    Press *press = FindPress(finger.index);
    if (!press) return;
    // This may replace press->control, so the control is read afterwards; a list that takes over
    // gets its down and its first drag from the same move.
    MaybeHandToList(*press, finger);
    UiControl *control = press->control.Get();
    if (!control) return;
    control->OnPointerDrag(finger, UiTree::Raycast(m_scene, finger.screenPosition).control == control);
}

void UiSystem::PointerUp(const Finger &finger) {
    Press *press = FindPress(finger.index);
    if (!press) return;
    Ref<UiControl> control = press->control;
    std::erase_if(m_presses, [&](const Press &p) { return p.finger == finger.index; });
    UiControl *c = control.Get();
    if (!c) return;
    // A canceled finger counts as not over, wherever it is.
    const bool over = !finger.canceled && UiTree::Raycast(m_scene, finger.screenPosition).control == c;
    c->OnPointerUp(finger, over);
}

void UiSystem::MaybeHandToList(Press &press, const Finger &finger) {
    UiControl *control = press.control.Get();
    // A list keeps its press, so a press is handed over at most once.
    if (!control || dynamic_cast<SnapScrollList *>(control)) return;
    const Vector2 moved = finger.SwipeScreenDelta();
    const float threshold = GestureThresholds::kTapDistance * Input::ReferenceScale();
    // The travel must reach the threshold sideways and be more sideways than vertical: with a
    // threshold of 20, (25, 10) passes, while (15, 0) and (25, 30) do not.
    if (std::fabs(moved.x) < threshold || std::fabs(moved.x) <= std::fabs(moved.y)) return;
    const Transform *parent = control->transform().parent();
    SnapScrollList *list = parent ? parent->gameObject().GetComponentInParent<SnapScrollList>() : nullptr;
    if (!list || !list->IsInteractable()) return;
    // The old control lets go before the list gets a down of its own, so the two never hold the
    // finger together.
    control->OnPointerCancel(finger);
    press.control = list;
    list->OnPointerDown(finger);
}

}  // namespace arena
