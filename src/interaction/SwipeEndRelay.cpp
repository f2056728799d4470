#include "interaction/SwipeEndRelay.h"

#include "game/GameManager.h"
#include "game/GameQueries.h"
#include "interaction/StuffObject.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/TouchGestures.h"

namespace arena {

void SwipeEndRelay::OnEnable() {
    if (m_event) return;
    m_event = &TouchGestures::Of(scene()).onSwipeEnd;
    m_listener = m_event->AddListener([this](const Finger &f) { Relay(f); });
}

void SwipeEndRelay::OnDisable() {
    if (!m_event) return;
    // The listener captures this, so it has to leave the event before the component goes; clearing
    // m_event makes a second call do nothing.
    m_event->RemoveListener(m_listener);
    m_event = nullptr;
    m_listener = 0;
}

void SwipeEndRelay::Relay(const Finger &finger) {
    if (GameQueries::IsGrabEnabled()) return;
    // A swipe in the target mode only moves the target.
    if (const GameManager *game = GameManager::instance; game && game->Mode == modes::target) return;
    if (StuffObject *item = StuffObject::OfRoot(gameObject())) item->OnSwipeEnd(finger);
}

void SwipeEndRelay::Describe(TypeInfo<SwipeEndRelay> &t) {
    t.Check([](const SwipeEndRelay &r, ValidateContext &ctx) {
        if (!StuffObject::OfRoot(r.gameObject()))
            ctx.Fault("", "must be part of an item: its root object needs a StuffObject");
    });
}

ARENA_DESCRIBED(SwipeEndRelay)

}  // namespace arena
