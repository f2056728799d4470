#pragma once

#include "game/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/input/FingerEvent.h"
#include "platform/math/Plane.h"
#include "platform/math/Vector3.h"

namespace arena {

class GameManager;
class Image;
struct RaycastHit;
class SceneObject;
class StuffObject;
class Toggle;
class Transform;

/// The item router, one per scene: owns which item is selected and routes the player's gestures to
/// the live copy of a self-managed item, to drop/place drags over the ground, or to the throwers.
/// Also keeps each item's tap rate limit (shown on the shared item load bar), answers the item plane,
/// and sweeps every item from the arena. It listens to the scene's gesture input while enabled.
class StuffHandler : public Component {
public:
    static StuffHandler *instance;  // the scene's router, set when it starts if still empty

    static constexpr int kGroundLayer = 11;
    static constexpr float kDropHeight = 3.4f;      // units above the ground a dropped copy hangs
    static constexpr float kPlaceLift = 0.05f;      // units above the ground circle a placed copy sits
    static constexpr float kLoadBarMinRate = 0.35f; // s: shorter rate timers leave the load bar alone

    Template defaultStuffObject;     // selected again on menu, stage success and cloud rain
    Template currentStuffObject;     // the selected item; its scene value is the start-up selection
    Template destroyEffect;          // clean-up effect of swept items that mark a place for it
    LayerMask groundLayerMask;       // what the ground rays test
    Ref<Transform> groundCircle;     // follows the finger on the ground; first child's renderer shows while dragging
    Ref<Toggle> uiToggleDrop, uiTogglePlace;
    Plane mPlane;                    // the item plane of the last GetPlanePoint
    Ref<Transform> planePoint;       // the plane marker, "PlanePoint"
    Ref<StuffObject> stuffObject;    // settings of the selected template
    Ref<SceneObject> currentNewObject;  // live copy of a self-managed item, else the last drop/place copy
    Ref<Image> loadBar;              // first child of "StuffLoadingBar"
    float currRateTime = 0.0f;       // s since the last accepted tap
    Ref<GameManager> mGameManager;

    /// Selects the item whose template is `newStuffObj`: mode back to normal, mode toggles off, the
    /// last copy removed (a persistent one is told instead), a live copy made for a self-managed item.
    void ChangeStuffObject(const Template &newStuffObj);
    /// Sweeps every item copy from the scene; the selection stays as it is.
    void DestroyStuffObjects();
    /// The point of the item plane (through "Dummy", facing the main camera) under screen point (x, y) px.
    Vector3 GetPlanePoint(Vector3 screenPos);

    // Gesture entry points; each works at the finger's last screen position.
    void OnTouchDown(const Finger &finger);
    void OnTouch(const Finger &finger);
    void OnTouchUp(const Finger &finger);
    void OnTap(const Finger &finger);
    void OnSwipeEnd(const Finger &finger);
    /// Ends a drag: the copy gets its physics and self-destruct countdown back, the ground circle hides.
    void ReleaseObject();

    /// Something besides item copies a sweep removes; a later module installs it (nullptr removes).
    using SweepHook = void (*)(Scene &);
    static SweepHook SetSweepHook(SweepHook hook);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<StuffHandler> &t);

private:
    /// The grab controller drags the dummy: every gesture entry point stands still.
    static bool GrabEnabled();
    GameManager *Game() const;
    /// The game controller's mode; normal without one.
    modes CurrentMode() const;
    bool InDragMode() const;
    /// Whether the rate timer has run out; a hair of slack so that n frames adding up to the timer count.
    bool RateReady(const StuffObject &settings) const;
    /// The main camera's ray through the finger against the ground layers.
    bool GroundRay(const Finger &finger, RaycastHit &hit) const;
    /// The self-managed item's live copy, or null when it is gone.
    StuffObject *LiveCopy() const;
    void SetGroundCircleShown(bool shown);
    void DisablePhysics(SceneObject &obj);
    void EnablePhysics(SceneObject &obj);
    static void SetPhysics(SceneObject &obj, bool on);
    void SubscribeGestures();
    void UnsubscribeGestures();

    static inline SweepHook s_sweepHook = nullptr;

    struct Subscription {
        FingerEvent *event = nullptr;
        FingerEvent::ListenerId id = 0;
    };
    Subscription m_subscriptions[5];
    bool m_subscribed = false;
};

}  // namespace arena
