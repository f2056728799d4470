#include "interaction/StuffHandler.h"

#include "game/GameManager.h"
#include "game/POPUPMessagesManager.h"
#include "game/GameQueries.h"
#include "interaction/StuffObject.h"
#include "items/particles/ParticlesAttachPuppet.h"
#include "items/thrown/ThrowRaycast.h"
#include "items/thrown/ThrowRigidbody.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <utility>

namespace arena {

// Holds no ownership. Start fills it only when it is empty and OnDestroy clears it only for the
// router it points to, so a second router neither replaces the first nor wipes its entry.
StuffHandler *StuffHandler::instance = nullptr;

namespace {

constexpr float kRateSlack = 1e-4f;  // s: float sums of frame times land a hair short of the timer

Vector3 ScreenPoint(const Finger &finger) { return {finger.lastScreenPosition.x, finger.lastScreenPosition.y, 0.0f}; }

}  // namespace

// ---- selection ------------------------------------------------------------------------------------

void StuffHandler::ChangeStuffObject(const Template &newStuffObj) {
    const Template selected = newStuffObj;  // may be one of our own fields
    GameManager *game = Game();
    if (game) game->ChangeMode(static_cast<int>(modes::normal));

    currentStuffObject = selected;
    // The settings come from the template's prototype, not from a copy, so they are there before
    // anything has been made. An empty template, or one without a StuffObject on its root, leaves
    // settings null: both toggles below are then locked and no live copy is made.
    SceneObject *proto = selected.prototype();
    stuffObject = proto ? proto->GetComponent<StuffObject>() : nullptr;
    StuffObject *settings = stuffObject.Get();

    if (game)
        if (ToggleGroup *group = game->uiToggleGroup.Get()) group->SetAllTogglesOff(true);
    // A newly selected item is ready at once.
    currRateTime = settings ? settings->rateTimer : 0.0f;
    if (Toggle *drop = uiToggleDrop.Get()) drop->interactable = settings && settings->canDrop;
    if (Toggle *place = uiTogglePlace.Get()) place->interactable = settings && settings->canPlace;

    // A copy already marked for destruction can still be reached through the reference, so it is
    // tested before being destroyed or asked whether it persists.
    if (SceneObject *last = currentNewObject.Get(); last && !last->destroyPending()) {
        const StuffObject *lastSettings = last->GetComponent<StuffObject>();
        if (lastSettings && lastSettings->Persistent) {
            // The message goes to every item found in the scene, not just the last copy, since
            // earlier persistent ones may still be standing. How each one leaves is up to its own
            // components.
            for (StuffObject *item : scene().FindObjectsOfType<StuffObject>())
                item->gameObject().SendMessage("DestroyStuffPersistent");
        } else {
            scene().Destroy(*last);
        }
    }
    // Comes after the removal above, which would otherwise take the new copy for the last one.
    // Items that are not self-managed get their copy in OnTouchDown instead.
    if (settings && settings->SelfManaged)
        currentNewObject = &scene().Instantiate(selected, Vector3::zero, Quaternion::identity);

    if (settings && !settings->tutorialPOPUP.empty() && POPUPMessagesManager::instance)
        POPUPMessagesManager::instance->ShowPopupMessage(settings->tutorialPOPUP, panel_type::in_game, Vector3::zero);
}

void StuffHandler::DestroyStuffObjects() {
    for (StuffObject *item : scene().FindObjectsOfType<StuffObject>()) {
        if (item->SelfManaged) {
            item->DestroyStuffObj();
            continue;
        }
        if (SceneObject *mark = item->destroyEffect.Get(); mark && destroyEffect)
            scene().Instantiate(destroyEffect, mark->transform().position(), Quaternion::identity);
        scene().Destroy(item->gameObject());
    }
    // Effects burning on the dummy's skin belong to no item any more once the arena is cleared.
    for (ParticlesAttachPuppet *effect : scene().FindObjectsOfType<ParticlesAttachPuppet>())
        if (!effect->gameObject().destroyPending()) scene().Destroy(effect->gameObject());
    if (s_sweepHook) s_sweepHook(scene());
}

// The hook is static, so it is shared by all routers and stays installed when one is destroyed.
// The previous hook is returned so that the caller can put it back.
StuffHandler::SweepHook StuffHandler::SetSweepHook(SweepHook hook) {
    const SweepHook previous = s_sweepHook;
    s_sweepHook = hook;
    return previous;
}

Vector3 StuffHandler::GetPlanePoint(Vector3 screenPos) {
    Camera *cam = Camera::main(scene());
    if (!cam) return Vector3::zero;
    const SceneObject *dummy = scene().Find("Dummy");
    // The plane faces the camera and passes through the dummy, or through the world origin without
    // one. With the camera at (0, 1, -10) looking along +z and the dummy at the origin, the ray
    // through the screen centre enters at 10 and yields (0, 1, 0).
    mPlane = Plane(-cam->transform().forward(), dummy ? dummy->transform().position() : Vector3::zero);
    const Ray ray = cam->ScreenPointToRay({screenPos.x, screenPos.y});
    // The flag is not asked: a ray parallel to the plane yields its origin, one facing away a point behind it.
    float enter = 0.0f;
    mPlane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

// ---- gestures -------------------------------------------------------------------------------------

void StuffHandler::OnTouchDown(const Finger &finger) {
    if (GrabEnabled()) return;
    const StuffObject *settings = stuffObject.Get();
    // In the target mode a press sets where the dummy walks; it must not also fire or swing the item.
    if (settings && settings->SelfManaged && CurrentMode() == modes::target) return;
    if (settings && settings->SelfManaged) {
        if (StuffObject *live = LiveCopy()) live->OnTouchDown(finger);
        return;
    }
    if (Transform *marker = planePoint.Get()) marker->SetPosition(GetPlanePoint(ScreenPoint(finger)));
    if (!InDragMode() || !currentStuffObject) return;
    RaycastHit hit;
    if (!GroundRay(finger, hit)) return;
    SetGroundCircleShown(true);
    // Under the finger from the first frame: a plain tap (no held frame before the release) must not
    // leave the copy at the arena's centre.
    const Vector3 ground{hit.point.x, 0.0f, hit.point.z};
    if (Transform *circle = groundCircle.Get()) circle->SetPosition(ground);
    const Vector3 copyAt = CurrentMode() == modes::drop ? Vector3(ground.x, kDropHeight, ground.z)
                                                                         : Vector3(ground.x, ground.y + kPlaceLift, ground.z);
    SceneObject &copy = scene().Instantiate(currentStuffObject, copyAt, Quaternion::identity);
    currentNewObject = copy;
    DisablePhysics(copy);
    // Its countdown starts at release, not while it is still being dragged.
    if (SelfDestruct *timed = copy.GetComponent<SelfDestruct>()) timed->SetEnabled(false);
}

void StuffHandler::OnTouch(const Finger &finger) {
    if (GrabEnabled()) return;
    const StuffObject *settings = stuffObject.Get();
    if (settings && settings->SelfManaged && CurrentMode() == modes::target) return;
    if (settings && settings->SelfManaged) {
        if (StuffObject *live = LiveCopy()) live->OnTouch(finger);
        return;
    }
    if (!InDragMode()) return;
    RaycastHit hit;
    if (!GroundRay(finger, hit) || !hit.transform || hit.transform->gameObject().layer != kGroundLayer) return;
    Transform *circle = groundCircle.Get();
    if (!circle) return;
    const Vector3 ground{hit.point.x, 0.0f, hit.point.z};
    // From where the circle was before this move: the copy trails it by a frame.
    const Vector3 was = circle->position();
    const Vector3 copyAt = CurrentMode() == modes::drop ? Vector3(was.x, kDropHeight, was.z)
                                                                         : Vector3(was.x, was.y + kPlaceLift, was.z);
    circle->SetPosition(ground);
    if (SceneObject *copy = currentNewObject.Get(); copy && !copy->destroyPending())
        copy->transform().SetPosition(copyAt);
}

void StuffHandler::OnTouchUp(const Finger &finger) {
    if (GrabEnabled()) return;
    const StuffObject *settings = stuffObject.Get();
    if (settings && settings->SelfManaged) {
        if (StuffObject *live = LiveCopy()) live->OnTouchUp(finger);
        return;
    }
    ReleaseObject();
}

void StuffHandler::OnTap(const Finger &finger) {
    if (GrabEnabled()) return;
    const StuffObject *settings = stuffObject.Get();
    if (!settings || !RateReady(*settings)) return;  // an early tap does not restart the timer
    if (settings->SelfManaged) {
        if (StuffObject *live = LiveCopy(); live && CurrentMode() != modes::target) live->OnTap(finger);
    } else if (settings->canThrow && CurrentMode() == modes::normal) {
        if (settings->throwMode == ThrowModes::rigidbody) {
            if (ThrowRigidbody *thrower = scene().FindObjectOfType<ThrowRigidbody>())
                thrower->ThrowForward(currentStuffObject, ScreenPoint(finger), settings->force,
                                      static_cast<int>(settings->rotationMode), settings->camOffset,
                                      settings->throwSound);
            else
                Log::WarningOnce("StuffHandler|no ThrowRigidbody",
                                 DescribeForLog() + ": no ThrowRigidbody in the scene");
        } else if (settings->throwMode == ThrowModes::raycast) {
            if (ThrowRaycast *thrower = scene().FindObjectOfType<ThrowRaycast>())
                thrower->Throw(currentStuffObject, settings->camOffset);
            else
                Log::WarningOnce("StuffHandler|no ThrowRaycast", DescribeForLog() + ": no ThrowRaycast in the scene");
        }
    }
    if (settings->useRateLimit) currRateTime = 0.0f;
}

void StuffHandler::OnSwipeEnd(const Finger &finger) {
    if (GrabEnabled()) return;
    const StuffObject *settings = stuffObject.Get();
    if (settings && settings->SelfManaged) return;
    // The marker went to where the finger came down; it now faces where the swipe ended.
    if (Transform *marker = planePoint.Get()) marker->LookAt(GetPlanePoint(ScreenPoint(finger)));
}

void StuffHandler::ReleaseObject() {
    SceneObject *copy = currentNewObject.Get();
    if (!copy || copy->destroyPending()) return;
    // The mode decides because OnTouchDown switches physics and countdown off only in drag mode.
    // The released copy stays in currentNewObject, so the next selection removes it.
    if (InDragMode()) {
        EnablePhysics(*copy);
        if (SelfDestruct *timed = copy->GetComponent<SelfDestruct>()) timed->SetEnabled(true);
    }
    SetGroundCircleShown(false);
}

// ---- frame ----------------------------------------------------------------------------------------

void StuffHandler::Start() {
    if (!instance) instance = this;
    mGameManager = GameManager::instance ? GameManager::instance : scene().FindObjectOfType<GameManager>();
    if (SceneObject *marker = SceneWalk::FindByName(scene(), "PlanePoint")) planePoint = &marker->transform();
    SceneObject *proto = currentStuffObject.prototype();
    stuffObject = proto ? proto->GetComponent<StuffObject>() : nullptr;
    loadBar = StuffObject::LoadBar(scene());
    ChangeStuffObject(currentStuffObject);
    SubscribeGestures();
}

void StuffHandler::OnEnable() {
    // The first time round Start subscribes, once the selection is in place.
    if (started()) SubscribeGestures();
}

void StuffHandler::OnDisable() { UnsubscribeGestures(); }

void StuffHandler::Update() {
    const StuffObject *settings = stuffObject.Get();
    // Counting stops once the timer has run out, so currRateTime does not keep growing while the
    // item waits for a tap.
    if (!settings || !settings->useRateLimit || RateReady(*settings)) return;
    currRateTime += Time::deltaTime;
    // Short timers would only flicker the bar.
    if (settings->rateTimer < kLoadBarMinRate) return;
    // With a 2 s timer the bar stands at 0.25 after 0.5 s. The frame that completes the timer
    // empties it, and later frames return above without touching it.
    if (Image *bar = loadBar.Get()) bar->fillAmount = RateReady(*settings) ? 0.0f : currRateTime / settings->rateTimer;
}

void StuffHandler::OnDestroy() {
    // The listeners hold this router's pointer and must be gone before it is. Repeating the call
    // after OnDisable does nothing.
    UnsubscribeGestures();
    if (instance == this) instance = nullptr;
}

// ---- helpers --------------------------------------------------------------------------------------

bool StuffHandler::GrabEnabled() { return GameQueries::IsGrabEnabled(); }

GameManager *StuffHandler::Game() const {
    // Selections may come before this router started (the game controller's own start).
    if (GameManager *game = mGameManager.Get()) return game;
    return GameManager::instance;
}

modes StuffHandler::CurrentMode() const {
    const GameManager *game = Game();
    return game ? game->Mode : modes::normal;
}

bool StuffHandler::InDragMode() const {
    const modes mode = CurrentMode();
    return mode == modes::drop || mode == modes::place;
}

bool StuffHandler::RateReady(const StuffObject &settings) const {
    // For a 0.5 s timer, a sum of 0.49995 already counts as ready. A timer of 0 is ready at once.
    return currRateTime + kRateSlack >= settings.rateTimer;
}

bool StuffHandler::GroundRay(const Finger &finger, RaycastHit &hit) const {
    Camera *cam = Camera::main(scene());
    if (!cam) return false;
    const Ray ray = cam->ScreenPointToRay(finger.lastScreenPosition);
    return PhysicsWorld::Of(scene()).Raycast(ray, hit, Mathf::Infinity, groundLayerMask);
}

StuffObject *StuffHandler::LiveCopy() const {
    SceneObject *live = currentNewObject.Get();
    return live && !live->destroyPending() ? live->GetComponent<StuffObject>() : nullptr;
}

void StuffHandler::SetGroundCircleShown(bool shown) {
    Transform *circle = groundCircle.Get();
    if (!circle || circle->childCount() == 0) return;
    // Only the renderer is switched; the circle keeps its position, which OnTouch reads to place
    // the copy.
    if (MeshRenderer *r = circle->GetChild(0)->gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(shown);
}

void StuffHandler::DisablePhysics(SceneObject &obj) { SetPhysics(obj, false); }

void StuffHandler::EnablePhysics(SceneObject &obj) { SetPhysics(obj, true); }

void StuffHandler::SetPhysics(SceneObject &obj, bool on) {
    // Every part, whatever the template had: after release the whole copy is solid.
    for (RigidBody *body : obj.GetComponentsInChildren<RigidBody>(true)) body->isKinematic = !on;
    for (Collider *collider : obj.GetComponentsInChildren<Collider>(true)) collider->isTrigger = !on;
}

void StuffHandler::SubscribeGestures() {
    // Start and OnEnable both come here; a second registration would handle each gesture twice.
    if (m_subscribed) return;
    TouchGestures &gestures = TouchGestures::Of(scene());
    // Keeps each event together with its listener id, so removal needs no knowledge of which
    // gesture a slot holds. All five slots must be filled, because UnsubscribeGestures follows
    // every event pointer.
    auto listen = [](FingerEvent &event, FingerEvent::Listener listener) {
        return Subscription{&event, event.AddListener(std::move(listener))};
    };
    m_subscriptions[0] = listen(gestures.onFingerDown, [this](const Finger &f) { OnTouchDown(f); });
    m_subscriptions[1] = listen(gestures.onFingerHeld, [this](const Finger &f) { OnTouch(f); });
    m_subscriptions[2] = listen(gestures.onFingerUp, [this](const Finger &f) { OnTouchUp(f); });
    m_subscriptions[3] = listen(gestures.onTap, [this](const Finger &f) { OnTap(f); });
    m_subscriptions[4] = listen(gestures.onSwipeEnd, [this](const Finger &f) { OnSwipeEnd(f); });
    m_subscribed = true;
}

void StuffHandler::UnsubscribeGestures() {
    if (!m_subscribed) return;
    for (Subscription &s : m_subscriptions) {
        s.event->RemoveListener(s.id);
        s = {};
    }
    m_subscribed = false;
}

void StuffHandler::Describe(TypeInfo<StuffHandler> &t) {
    t.Field("defaultStuffObject", &StuffHandler::defaultStuffObject)
        .Field("currentStuffObject", &StuffHandler::currentStuffObject)
        .Field("destroyEffect", &StuffHandler::destroyEffect)
        .Field("groundLayerMask", &StuffHandler::groundLayerMask)
        .Field("groundCircle", &StuffHandler::groundCircle)
        .Field("uiToggleDrop", &StuffHandler::uiToggleDrop)
        .Field("uiTogglePlace", &StuffHandler::uiTogglePlace)
        .Field("planePoint", &StuffHandler::planePoint)
        .Field("stuffObject", &StuffHandler::stuffObject)
        .Field("currentNewObject", &StuffHandler::currentNewObject)
        .Field("loadBar", &StuffHandler::loadBar)
        .Field("currRateTime", &StuffHandler::currRateTime)
        .Field("mGameManager", &StuffHandler::mGameManager)
        .Method("DestroyStuffObjects", &StuffHandler::DestroyStuffObjects)
        .Method("ReleaseObject", &StuffHandler::ReleaseObject)
        .Check([](const StuffHandler &h, ValidateContext &ctx) {
            auto needsSettings = [&ctx](const Template &item, const char *field) {
                const SceneObject *proto = item.prototype();
                // An empty template passes. Only the root is looked at, as that is where
                // ChangeStuffObject reads the settings.
                if (proto && !proto->GetComponent<StuffObject>())
                    ctx.Fault(field, "the template \"" + item.name + "\" needs a StuffObject on its root object");
            };
            needsSettings(h.defaultStuffObject, "defaultStuffObject");
            needsSettings(h.currentStuffObject, "currentStuffObject");
        });
}

ARENA_DESCRIBED(StuffHandler)

}  // namespace arena
