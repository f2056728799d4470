#include "platform/ui/SnapScrollList.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/GestureThresholds.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace arena {

int SnapScrollList::pageCount() const {
    const RectTransform *c = content.Get();
    if (!c) return 0;
    int n = 0;
    // Apply must place the same children that are counted here, or the last index would not match
    // the last page.
    for (const Transform *child : c->transform().children())
        n += child->gameObject().activeSelf() && child->gameObject().GetComponent<RectTransform>() != nullptr;
    return n;
}

float SnapScrollList::pageStride() const {
    const RectTransform *rt = GetComponent<RectTransform>();
    return (rt ? rt->rect().width : 0.0f) + spacing;
}

void SnapScrollList::ScrollTo(int index, bool animate) {
    const int count = pageCount();
    if (count == 0) return;
    index = Mathf::Clamp(index, 0, count - 1);
    m_snap.Kill();
    // The selection changes before the slide starts, so listeners run while m_position is still at
    // the old place. Choosing the selected page again raises no event.
    if (index != m_selected) {
        m_selected = index;
        onSelectionChanged.Invoke(index);
    }
    const float to = static_cast<float>(index);
    if (!animate || snapSeconds <= 0.0f || std::fabs(m_position - to) < 1e-4f) {
        SetPosition(to);
        return;
    }
    m_snap = Tweens::To(*this, [this] { return m_position; }, [this](float p) { SetPosition(p); }, to, snapSeconds)
                 .SetEase(Ease::OutCubic);
}

void SnapScrollList::OnPointerDown(const Finger &finger) {
    if (m_finger >= 0) return;
    // A touch stops a running slide, and the drag takes over from wherever the list stands.
    m_snap.Kill();
    m_finger = finger.index;
    m_dragAnchor = finger.screenPosition;
    m_dragStartPosition = m_position;
    // The page nearest at the press is kept, because a flick counts from it and not from where the
    // drag ends.
    m_pressPage = static_cast<int>(std::lround(m_position));
}

void SnapScrollList::OnPointerDrag(const Finger &finger, bool) {
    if (finger.index != m_finger) return;
    const RectTransform *rt = GetComponent<RectTransform>();
    const float stride = pageStride();
    const int count = pageCount();
    if (!rt || stride <= 0.0f || count == 0) return;
    // Screen px become canvas units, then pages: at scale 2, a drag of -300 px is -150 units, and
    // with a stride of 600 the position grows by 0.25.
    const float units = (finger.screenPosition.x - m_dragAnchor.x) / rt->screenScale().x;
    SetPosition(Mathf::Clamp(m_dragStartPosition - units / stride, 0.0f, static_cast<float>(count - 1)));
}

void SnapScrollList::OnPointerUp(const Finger &finger, bool) {
    if (finger.index != m_finger) return;
    // The last move is taken in while m_finger still matches, since OnPointerDrag ignores other
    // fingers and Settle reads the resulting m_position.
    OnPointerDrag(finger, true);
    m_finger = -1;
    Settle(finger);
}

void SnapScrollList::OnPointerCancel(const Finger &finger) {
    if (finger.index != m_finger) return;
    m_finger = -1;
    // A canceled press is not tested for a flick; it goes to the nearest page, so 1.6 slides to
    // page 2.
    ScrollTo(static_cast<int>(std::lround(m_position)), true);
}

void SnapScrollList::Settle(const Finger &finger) {
    const Vector2 moved = (finger.screenPosition - m_dragAnchor) / Input::ReferenceScale();  // reference px
    // A flick moves one page even when the drag was short: pressed on page 2 and flicked left, it
    // goes to 3 although 2.1 would round back to 2. ScrollTo clamps the result, so a flick past
    // either end returns to the end page.
    const bool flick = !finger.canceled && finger.age <= GestureThresholds::kSwipeSeconds &&
                       std::fabs(moved.x) >= GestureThresholds::kSwipeDistance &&
                       std::fabs(moved.x) > std::fabs(moved.y);
    // Dragging the finger left brings the next page in.
    const int target = flick ? m_pressPage + (moved.x < 0.0f ? 1 : -1) : static_cast<int>(std::lround(m_position));
    ScrollTo(target, true);
}

void SnapScrollList::SetPosition(float pages) {
    m_position = pages;
    Apply();
}

void SnapScrollList::Apply() {
    RectTransform *c = content.Get();
    if (!c) {
        Log::ErrorOnce("ui|snap|" + DescribeForLog(), DescribeForLog() + ": no content to page through; set content");
        return;
    }
    const float stride = pageStride();
    c->anchorMin = Vector2::zero;
    c->anchorMax = Vector2::one;
    c->sizeDelta = Vector2::zero;
    // Content moves against the position: at 1.5 pages and a stride of 600 it sits at -900.
    c->anchoredPosition = Vector2(-m_position * stride, 0.0f);
    int i = 0;
    for (Transform *child : c->transform().children()) {
        SceneObject &page = child->gameObject();
        RectTransform *rt = page.GetComponent<RectTransform>();
        // Skipped children do not advance i, so they leave no gap between pages.
        if (!rt || !page.activeSelf()) continue;
        rt->anchorMin = Vector2::zero;
        rt->anchorMax = Vector2::one;
        rt->sizeDelta = Vector2::zero;
        rt->anchoredPosition = Vector2(static_cast<float>(i) * stride, 0.0f);
        ++i;
    }
}

void SnapScrollList::Start() {
    const int count = pageCount();
    // The index may come from data and exceed the page count; it is clamped here without raising
    // onSelectionChanged.
    m_selected = count > 0 ? Mathf::Clamp(m_selected, 0, count - 1) : 0;
    SetPosition(static_cast<float>(m_selected));
}

void SnapScrollList::OnDisable() {
    // Only a held list is reset: it jumps back to the page selected before the drag.
    if (m_finger < 0) return;
    m_finger = -1;
    m_snap.Kill();
    SetPosition(static_cast<float>(m_selected));
}

void SnapScrollList::Describe(TypeInfo<SnapScrollList> &t) {
    DescribeControl(t);
    t.Field("content", &SnapScrollList::content)
        .Field("spacing", &SnapScrollList::spacing)
        .Field("snapSeconds", &SnapScrollList::snapSeconds)
        .Field("selectedIndex", &SnapScrollList::m_selected)
        .Field("onSelectionChanged", &SnapScrollList::onSelectionChanged)
        .Method("ScrollTo", &SnapScrollList::ScrollTo)
        .Check([](const SnapScrollList &l, ValidateContext &ctx) {
            if (!l.content) ctx.Fault("content", "set the RectTransform whose children are the pages");
            if (l.snapSeconds < 0.0f) ctx.Fault("snapSeconds", "must not be negative");
            if (l.selectedIndex() < 0) ctx.Fault("selectedIndex", "must not be negative");
        });
}

ARENA_DESCRIBED(SnapScrollList)

}  // namespace arena
