#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Color.h"

namespace arena {

/// Something the UI renderer draws in its object's rect (Image, Text): a colour, and whether presses
/// on it hit (the topmost such graphic under a finger decides which control gets the press).
class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    /// Set by the control this graphic shows (pressed, disabled); multiplies `color`. Not scene data.
    Color tint = Color::white;

    Color tintedColor() const { return color * tint; }

protected:
    template <class T>
    static void DescribeGraphic(TypeInfo<T> &t) {
        t.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
    }
};

}  // namespace arena
