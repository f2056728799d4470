#include "game/UIMoveCurrency.h"

#include "game/UICurrencyIconEffect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace arena {

namespace {

// The box and screen mapping a UI element's anchored position is laid out in; false when the element
// is not under a canvas (then it is no UI and its world position is what counts).
bool ParentPlacement(const RectTransform &rect, RectTransform::Placement &out) {
    const Transform *up = rect.transform().parent();
    if (!up) return false;
    const SceneObject &parent = up->gameObject();
    if (const Canvas *c = parent.GetComponent<Canvas>(); c && c->IsRoot())
        out = c->Place();
    else if (const RectTransform *r = parent.GetComponent<RectTransform>())
        out = r->Place();
    else
        return false;
    return out.canvas != nullptr;
}

// The pivot in the parent's layout units. Worked out in the parent's space rather than the element's
// own, so a punch or shrink of the element (which scales about the pivot) cannot nudge it by rounding.
Vector2 PivotIn(const RectTransform &rect, const RectTransform::Placement &parent) {
    const UiRect box = rect.LayoutIn(parent.layout);
    return box.min() + Vector2::Scale(rect.pivot, box.size());
}

}  // namespace

void UIMoveCurrency::MoveTo(Transform *_target, float time, const std::string &_currency) {
    target = _target;
    currency = _currency;
    const Vector3 to = PositionOf(*target);
    m_flightPosition = PositionOf(transform());
    m_flying = true;
    Tweens::To(
        *this, [this] { return m_flightPosition; },
        [this](Vector3 p) {
            m_flightPosition = p;
            PlaceAt(transform(), p);
        },
        to, time)
        .SetEase(Ease::InQuad);
    Tweens::Scale(transform(), kArrivalScale, time).SetEase(Ease::InQuad);
}

void UIMoveCurrency::MoveTo(SceneObject *_target, float time, const std::string &_currency) {
    MoveTo(_target ? &_target->transform() : nullptr, time, _currency);
}

Vector3 UIMoveCurrency::PositionOf(const Transform &t) {
    RectTransform::Placement parent;
    const RectTransform *rect = t.gameObject().GetComponent<RectTransform>();
    if (rect && ParentPlacement(*rect, parent)) {
        const Vector2 onScreen = parent.space.Apply(PivotIn(*rect, parent));
        return {onScreen.x, onScreen.y, 0.0f};
    }
    return t.position();
}

void UIMoveCurrency::PlaceAt(Transform &t, const Vector3 &position) {
    t.SetPosition(position);
    RectTransform *rect = t.gameObject().GetComponent<RectTransform>();
    RectTransform::Placement parent;
    if (!rect || !ParentPlacement(*rect, parent) || parent.space.scale.x == 0.0f || parent.space.scale.y == 0.0f)
        return;
    const Vector2 now = parent.space.Apply(PivotIn(*rect, parent));
    rect->anchoredPosition.x += (position.x - now.x) / parent.space.scale.x;
    rect->anchoredPosition.y += (position.y - now.y) / parent.space.scale.y;
}

void UIMoveCurrency::Update() {
    Transform *to = target.Get();
    if (!to) return;
    // While flying, compare where the flight put it, not the pivot read back through the layout: that
    // round trip drifts by a few ulps at screen-px sizes, more than vector equality forgives, and the
    // coin would hover on the icon for good.
    const Vector3 here = m_flying ? m_flightPosition : PositionOf(transform());
    if (here != PositionOf(*to)) return;
    if (UICurrencyIconEffect *icon = to->gameObject().GetComponent<UICurrencyIconEffect>())
        icon->PlayEffect(currency, true);
    scene().Destroy(gameObject());
}

void UIMoveCurrency::Describe(TypeInfo<UIMoveCurrency> &t) {
    t.Field("target", &UIMoveCurrency::target)
        .Field("currency", &UIMoveCurrency::currency)
        .Method("MoveTo", static_cast<void (UIMoveCurrency::*)(SceneObject *, float, const std::string &)>(
                              &UIMoveCurrency::MoveTo));
}

ARENA_DESCRIBED(UIMoveCurrency)

}  // namespace arena
