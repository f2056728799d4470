#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiControl.h"

namespace arena {

class RectTransform;

/// A horizontal list of pages, one in view at a time, that a finger drags sideways.
/// - The pages are the active children of `content`; the list lays them out itself: each fills the
///   list's rect, page i sits i * (width + spacing) to the right, and `content` slides to show one.
/// - On release it settles on the nearest page, or on a quick flick (a swipe: within 0.5 s and at least
///   50 reference px) on the next or previous page from where the press began. It draws only inside its rect.
/// - onSelectionChanged(index) runs when the page it settles on changes (at release, not when it arrives).
class SnapScrollList : public UiControl {
public:
    Ref<RectTransform> content;
    float spacing = 0.0f;       // canvas units between pages
    float snapSeconds = 0.25f;  // s to settle after a release
    Event<int> onSelectionChanged;

    int selectedIndex() const { return m_selected; }
    int pageCount() const;
    /// In pages: 0 shows the first page, 1.5 half of the second and half of the third.
    float scrollPosition() const { return m_position; }
    bool dragging() const { return m_finger >= 0; }
    /// Distance from one page to the next, canvas units.
    float pageStride() const;
    /// Selects a page (clamped), sliding there or jumping.
    void ScrollTo(int index, bool animate);

    void OnPointerDown(const Finger &finger) override;
    void OnPointerDrag(const Finger &finger, bool over) override;
    void OnPointerUp(const Finger &finger, bool over) override;
    void OnPointerCancel(const Finger &finger) override;

    void Start() override;
    void LateUpdate() override { Apply(); }
    void OnDisable() override;

    static void Describe(TypeInfo<SnapScrollList> &t);

private:
    void SetPosition(float pages);
    void Apply();
    void Settle(const Finger &finger);

    int m_selected = 0;
    float m_position = 0.0f;  // pages
    int m_finger = -1;
    Vector2 m_dragAnchor;          // px, where the drag took hold
    float m_dragStartPosition = 0.0f;
    int m_pressPage = 0;
    Tween m_snap;
};

}  // namespace arena
