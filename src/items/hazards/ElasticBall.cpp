#include "items/hazards/ElasticBall.h"

#include "interaction/StuffHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"

namespace arena {

void ElasticBall::OnCreate() {
    mStuffHandler = scene().FindObjectOfType<StuffHandler>();
    // The router makes the live copy at the origin, which would leave the ball hanging in the floor
    // until the first touch; it waits beside the dummy instead, at the item plane's height of the
    // middle of the view, where a touch would put it anyway.
    StuffHandler *router = mStuffHandler.Get();
    Camera *cam = Camera::main(scene());
    if (!router || !cam) return;
    const Vector3 middle{static_cast<float>(cam->pixelWidth()) * 0.5f, static_cast<float>(cam->pixelHeight()) * 0.5f, 0.0f};
    // Here, not at Start: the ball, a child, comes along before the physics first makes its elastic.
    transform().SetPosition(router->GetPlanePoint(middle) + cam->transform().right() * kWaitAside);
}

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
