#include "items/hazards/ElasticBall.h"

#include "interaction/StuffHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void ElasticBall::Start() { mStuffHandler = scene().FindObjectOfType<StuffHandler>(); }

void ElasticBall::OnTouchCall(const Finger &finger) {
    StuffHandler *router = mStuffHandler.Get();
    if (!router) router = (mStuffHandler = scene().FindObjectOfType<StuffHandler>()).Get();
    if (!router) return;
    transform().SetPosition(router->GetPlanePoint({finger.lastScreenPosition.x, finger.lastScreenPosition.y, 0.0f}));
}

void ElasticBall::Update() {
    Transform *b = ball.Get();
    if (!b) return;
    if (Transform *root = rootBone.Get()) {
        const Vector3 away = -b->forward();
        root->SetRotation(Quaternion::FromToRotation(Vector3::up, away));
    }
    if (Transform *end = endBone.Get()) end->SetPosition(b->position());
}

void ElasticBall::Describe(TypeInfo<ElasticBall> &t) {
    t.Field("ball", &ElasticBall::ball)
        .Field("tail", &ElasticBall::tail)
        .Field("rootBone", &ElasticBall::rootBone)
        .Field("endBone", &ElasticBall::endBone)
        .Field("mStuffHandler", &ElasticBall::mStuffHandler)
        .Field("initBallLocPos", &ElasticBall::initBallLocPos)
        .Message("OnTouchCall", &ElasticBall::OnTouchCall)
        .Check([](const ElasticBall &self, ValidateContext &ctx) {
            if (!self.ball) ctx.Fault("ball", "names no ball to trail the item");
        });
}

ARENA_DESCRIBED(ElasticBall)

}  // namespace arena
