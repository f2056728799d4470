#include "items/melee/SlapMachine.h"

#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/audio/AudioClipField.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/tween/Tweens.h"

namespace arena {

void SlapMachine::OnCreate() {
    mStuffHandler = StuffHandler::instance ? StuffHandler::instance : scene().FindObjectOfType<StuffHandler>();
    if (transform().childCount() > 0) slapMachineObj = &transform().GetChild(0)->gameObject();
    if (SceneObject *shown = slapMachineObj.Get()) shown->SetActive(false);
}

void SlapMachine::OnTouchDownCall(const Finger &finger) {
    if (!slapReady) return;
    StuffHandler *router = mStuffHandler.Get();
    Camera *cam = Camera::main(scene());
    if (!router || !cam) {
        Log::WarningOnce(DescribeForLog() + "|scene", DescribeForLog() + ": needs the item router and a main camera to slap");
        return;
    }
    slapReady = false;
    const Vector3 p = router->GetPlanePoint({finger.lastScreenPosition.x, finger.lastScreenPosition.y, 0.0f});
    transform().SetPosition(cam->transform().position() + camOffset);
    if (SceneObject *shown = slapMachineObj.Get()) shown->SetActive(true);
    // Out fast and easing in, then the same path back: one tween of two plays, the second backwards.
    Tweens::Move(transform(), {p.x, p.y, p.z + OffsetZ}, kLegTime)
        .SetEase(Ease::OutQuint)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([this] { SlapCompleted(); });
}

void SlapMachine::SlapCompleted() {
    if (SceneObject *shown = slapMachineObj.Get()) shown->SetActive(false);
    slapReady = true;
}

void SlapMachine::Describe(TypeInfo<SlapMachine> &t) {
    t.Field("camOffset", &SlapMachine::camOffset)
        .Field("OffsetZ", &SlapMachine::OffsetZ)
        .Field("hitSounds", &SlapMachine::hitSounds)
        .Field("hitParticles", &SlapMachine::hitParticles)
        .Field("mStuffHandler", &SlapMachine::mStuffHandler)
        .Field("slapMachineObj", &SlapMachine::slapMachineObj)
        .Field("slapReady", &SlapMachine::slapReady)
        .Message("OnTouchDownCall", &SlapMachine::OnTouchDownCall)
        .Method("SlapCompleted", &SlapMachine::SlapCompleted)
        .Check([](const SlapMachine &m, ValidateContext &ctx) {
            if (!StuffObject::OfRoot(m.gameObject()))
                ctx.Fault("", "a slap machine must be part of an item: its root object needs a StuffObject");
            if (m.transform().childCount() == 0) ctx.Fault("", "the slap machine's visible part is its first child; it has none");
        });
}

ARENA_DESCRIBED(SlapMachine)

}  // namespace arena
