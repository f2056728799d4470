#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>

namespace arena {

class Camera;

/// The root of a UI tree, covering the whole screen. Canvas units are reference pixels: the canvas is
/// scaled by sqrt((w / refW) * (h / refH)), the rule Input::ReferenceScale uses, so at 1280 x 720 a
/// 1920 x 1080 layout keeps its proportions at two thirds of the pixels.
/// - Canvases draw in ascending sortingOrder (ties in the order they were first enabled).
/// - A Canvas under an object with a RectTransform or another Canvas is no root: it is an ordinary
///   element of the tree it is in (its sortingOrder is not used).
class Canvas final : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1920.0f, 1080.0f};  // px
    /// The camera the canvas is drawn for. Every canvas here lays out over the whole screen, so this
    /// only records which camera shows it; an item's own canvas takes the scene's "UICamera".
    Ref<Camera> worldCamera;

    /// Screen px per canvas unit for a screen of `screen` px.
    static float ScaleFor(const Vector2 &screen, const Vector2 &reference);
    float scaleFactor() const;
    /// The canvas in canvas units (screen size over scaleFactor).
    Vector2 size() const;
    /// Always the whole screen, px.
    UiRect screenRect() const;
    bool IsRoot() const;
    /// The layout box and screen mapping the canvas's children are laid out in.
    RectTransform::Placement Place() const;
    /// Tie-break between equal sortingOrders; set the first time the canvas is enabled.
    std::uint64_t sequence() const { return m_sequence; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<Canvas> &t);

private:
    std::uint64_t m_sequence = 0;
};

}  // namespace arena
