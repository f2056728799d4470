#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/FingerEvent.h"

namespace arena {

/// Hands the scene's swipe-end gestures to the item it is part of (StuffObject::OnSwipeEnd on the
/// item's root, so "OnSwipeEndCall" reaches the item's behaviours): the router never relays swipes.
/// One per item template that swings on a swipe (melee, nunchaku); silent while the dummy is grabbed.
class SwipeEndRelay : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<SwipeEndRelay> &t);

private:
    void Relay(const Finger &finger);

    FingerEvent *m_event = nullptr;
    FingerEvent::ListenerId m_listener = 0;
};

}  // namespace arena
