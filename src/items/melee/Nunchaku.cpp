#include "items/melee/Nunchaku.h"

#include "dummy/Character.h"
#include "impact/SceneLookups.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/anim/Animation.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

namespace arena {

void Nunchaku::OnCreate() {
    mCharacter = FindSceneCharacter(scene());
    mStuffHandler = StuffHandler::instance ? StuffHandler::instance : scene().FindObjectOfType<StuffHandler>();
    if (Transform *body = hitCollider.Get()) {
        rb = body->gameObject().GetComponent<RigidBody>();
        coll = body->gameObject().GetComponent<Collider>();
    }
    if (SceneObject *shown = model.Get()) shown->SetActive(false);
}

void Nunchaku::OnTouchDownCall(const Finger &finger) {
    initTouchPos = {finger.lastScreenPosition.x, finger.lastScreenPosition.y, 0.0f};
}

void Nunchaku::OnSwipeEndCall(const Finger &finger) {
    if (SceneObject *shown = model.Get(); shown && shown->activeSelf()) return;
    StuffHandler *router = mStuffHandler.Get();
    Character *dummy = mCharacter.Get();
    Transform *dummyModel = dummy ? dummy->CharacterModel.Get() : nullptr;
    if (!router || !dummyModel) return;
    const Vector3 endScreen{finger.lastScreenPosition.x, finger.lastScreenPosition.y, 0.0f};
    const Vector3 s = router->GetPlanePoint(initTouchPos);
    const Vector3 e = router->GetPlanePoint(endScreen);
    const float d = dummyModel->position().x;
    // A swipe that heads away from the dummy sideways is no swing at it. A swipe straight up or down the
    // screen comes back from the plane a hair to one side or the other: that is no sideways heading.
    const bool sideways = std::abs(e.x - s.x) > kSameX;
    if (sideways && ((s.x > e.x && s.x < d) || (s.x < e.x && s.x > d))) return;
    if (!(Vector3::Distance(s, {d, s.y, dummyModel->position().z}) < kReach)) return;

    const bool rightwards = endScreen.x > initTouchPos.x;
    transform().SetPosition({rightwards ? d - offset : d + offset, s.y, s.z - kInFront});
    if ((e - s).sqrMagnitude() > 0.0f) transform().SetRotation(Quaternion::LookRotation(e - s));
    Hit();
}

void Nunchaku::Hit() {
    if (SceneObject *shown = model.Get()) shown->SetActive(true);
    if (Animation *anim = mAnimation.Get()) {
        anim->Stop();
        anim->Play();
    }
    if (Collider *c = coll.Get()) c->SetEnabled(true);
    if (RigidBody *body = rb.Get()) {
        body->isKinematic = false;
        body->AddForce(transform().forward() * force, ForceMode::VelocityChange);
    }
}

void Nunchaku::AnimationMessage(const std::string &message) {
    if (message != "end") return;
    if (SceneObject *shown = model.Get()) shown->SetActive(false);
    if (Collider *c = coll.Get()) c->SetEnabled(false);
    if (RigidBody *body = rb.Get()) {
        body->isKinematic = true;
        body->SetVelocity(Vector3::zero);
    }
    if (Transform *body = hitCollider.Get()) {
        body->SetLocalPosition(Vector3::zero);
        body->SetLocalEulerAngles(Vector3::zero);
    }
}

void Nunchaku::Describe(TypeInfo<Nunchaku> &t) {
    t.Field("offset", &Nunchaku::offset)
        .Field("force", &Nunchaku::force)
        .Field("model", &Nunchaku::model)
        .Field("hitCollider", &Nunchaku::hitCollider)
        .Field("mAnimation", &Nunchaku::mAnimation)
        .Field("mCharacter", &Nunchaku::mCharacter)
        .Field("mStuffHandler", &Nunchaku::mStuffHandler)
        .Field("initTouchPos", &Nunchaku::initTouchPos)
        .Field("rb", &Nunchaku::rb)
        .Field("coll", &Nunchaku::coll)
        .Message("OnTouchDownCall", &Nunchaku::OnTouchDownCall)
        .Message("OnSwipeEndCall", &Nunchaku::OnSwipeEndCall)
        .Message("AnimationMessage", &Nunchaku::AnimationMessage)
        .Method("Hit", &Nunchaku::Hit)
        .Check([](const Nunchaku &n, ValidateContext &ctx) {
            if (!StuffObject::OfRoot(n.gameObject()))
                ctx.Fault("", "a nunchaku must be part of an item: its root object needs a StuffObject");
            if (!n.model) ctx.Fault("model", "names the visible nunchaku, shown while it swings");
            if (!n.mAnimation) ctx.Fault("mAnimation", "names the swing, whose \"end\" event finishes it");
            if (!n.hitCollider) {
                ctx.Fault("hitCollider", "names the hit body that is flung along the swipe");
            } else {
                const SceneObject &body = n.hitCollider->gameObject();
                if (!body.GetComponent<RigidBody>()) ctx.Fault("hitCollider", body.path() + " needs a RigidBody");
                if (!body.GetComponent<Collider>()) ctx.Fault("hitCollider", body.path() + " needs a collider");
            }
        });
}

ARENA_DESCRIBED(Nunchaku)

}  // namespace arena
