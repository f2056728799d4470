#include "interaction/StuffObject.h"

#include "platform/audio/AudioClipField.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/RectTransform.h"

namespace arena {

// Receivers are matched by name, so these strings must equal the names they register in Describe,
// as MoveOnGround does for the three touch messages.
void StuffObject::OnTouchDown(const Finger &finger) { gameObject().BroadcastMessage("OnTouchDownCall", finger); }

void StuffObject::OnTouch(const Finger &finger) { gameObject().BroadcastMessage("OnTouchCall", finger); }

void StuffObject::OnTouchUp(const Finger &finger) { gameObject().BroadcastMessage("OnTouchUpCall", finger); }

void StuffObject::OnTap(const Finger &finger) { gameObject().BroadcastMessage("OnTapCall", finger); }

void StuffObject::OnSwipeEnd(const Finger &finger) { gameObject().BroadcastMessage("OnSwipeEndCall", finger); }

void StuffObject::DestroyStuffObj() { scene().Destroy(gameObject()); }

StuffObject *StuffObject::OfRoot(const SceneObject &object) {
    // Any part of an item, however deep, leads to its settings this way. The result is null when
    // the topmost object has no StuffObject, even if one sits in between.
    return object.transform().root().gameObject().GetComponent<StuffObject>();
}

Image *StuffObject::LoadBar(const Scene &scene) {
    SceneObject *holder = SceneWalk::FindByName(scene, "StuffLoadingBar");
    if (!holder || holder->transform().childCount() == 0) return nullptr;
    return holder->transform().GetChild(0)->gameObject().GetComponent<Image>();
}

SceneObject *StuffObject::ShowInHud(Scene &scene, const Template &display, ProgressBarWidget *&bar) {
    bar = nullptr;
    SceneObject *hud = SceneWalk::FindByName(scene, "StuffHUD");
    if (!hud || !display) return nullptr;
    SceneObject &copy = scene.Instantiate(display, hud->transform().position(), Quaternion::identity, &hud->transform());
    if (RectTransform *rect = copy.GetComponent<RectTransform>()) {
        rect->SetOffsetMin(Vector2::zero);
        rect->SetOffsetMax(Vector2::zero);
    }
    copy.transform().SetLocalScale(Vector3::one);
    bar = copy.GetComponentInChildren<ProgressBarWidget>(true);
    return &copy;
}

void StuffObject::OnDestroy() {
    // Whatever the item was showing on the shared bar (reload, refill, rate limit) goes with it.
    if (Image *bar = LoadBar(scene())) bar->fillAmount = 0.0f;
}

void StuffObject::Describe(TypeInfo<StuffObject> &t) {
    t.Field("canDrop", &StuffObject::canDrop)
        .Field("canPlace", &StuffObject::canPlace)
        .Field("canSwipe", &StuffObject::canSwipe)
        .Unused("the item router makes no swipe throw")
        .Field("canThrow", &StuffObject::canThrow)
        .Field("throwMode", &StuffObject::throwMode)
        .Field("rotationMode", &StuffObject::rotationMode)
        .Field("camOffset", &StuffObject::camOffset)
        .Field("throwSound", &StuffObject::throwSound)
        .Field("force", &StuffObject::force)
        .Field("destroyEffect", &StuffObject::destroyEffect)
        .Field("tutorialPOPUP", &StuffObject::tutorialPOPUP)
        .Field("useRateLimit", &StuffObject::useRateLimit)
        .Field("rateTimer", &StuffObject::rateTimer)
        .Field("SelfManaged", &StuffObject::SelfManaged)
        .Field("Persistent", &StuffObject::Persistent)
        .Field("damage", &StuffObject::damage)
        .Field("gain_coins", &StuffObject::gain_coins)
        .Method("DestroyStuffObj", &StuffObject::DestroyStuffObj)
        .Check([](const StuffObject &s, ValidateContext &ctx) {
            if (s.rateTimer < 0.0f) ctx.Fault("rateTimer", "must not be negative");
        });
}

ARENA_DESCRIBED(StuffObject)

}  // namespace arena
