#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <string>

namespace arena {

class SceneObject;
class Transform;

/// A coin or reward badge flying to a currency icon; on landing it plays the icon's arrival with the
/// number it carries and goes.
/// Positions here are what the player sees: for a UI element the pivot on screen (px, with the
/// transform's z), for anything else the world position.
class UIMoveCurrency : public Component {
public:
    static constexpr float kArrivalScale = 0.36f;  // uniform scale the flyer shrinks to on the way

    Ref<Transform> target;  // the icon it flies to
    std::string currency;   // what the icon's number reads once this lands

    /// Flies to where `_target` is now over `time` seconds, shrinking as it goes.
    void MoveTo(Transform *_target, float time, const std::string &_currency);
    /// The same for bindings and scripts, which name objects rather than transforms.
    void MoveTo(SceneObject *_target, float time, const std::string &_currency);

    /// Where `t` is as the player sees it (see the class summary).
    static Vector3 PositionOf(const Transform &t);
    /// Puts `t` at such a position: the transform takes `position`, and a UI element's anchored
    /// position shifts so its pivot lands there on screen.
    static void PlaceAt(Transform &t, const Vector3 &position);

    void Update() override;

    static void Describe(TypeInfo<UIMoveCurrency> &t);

private:
    Vector3 m_flightPosition;  // where the flight last put it
    bool m_flying = false;
};

}  // namespace arena
