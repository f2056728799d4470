#include "items/hazards/ElasticBall.h"

#include "interaction/StuffHandler.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/StripRenderer.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace arena {

void ElasticBall::OnCreate() {
    mStuffHandler = scene().FindObjectOfType<StuffHandler>();
    audioSource = GetComponent<AudioSource>();
    // Sized once: the rope is rewritten in place every frame.
    if (StripRenderer *r = rope.Get()) r->points.assign(kRopePoints, transform().position());
    // The router makes the live copy at the origin, which would leave the ball hanging in the floor
    // until the first touch; it waits beside the dummy instead, at the item plane's height of the
    // middle of the view, where a touch would put it anyway.
    StuffHandler *router = mStuffHandler.Get();
    Camera *cam = Camera::main(scene());
    if (!router || !cam) return;
    const Vector3 middle{static_cast<float>(cam->pixelWidth()) * 0.5f, static_cast<float>(cam->pixelHeight()) * 0.5f, 0.0f};
    // Here, not at Start: the ball, a child, comes along before the physics first pulls on it.
    transform().SetPosition(router->GetPlanePoint(middle) + cam->transform().right() * kWaitAside);
}

void ElasticBall::Start() {
    if (Transform *b = ball.Get()) m_ballBody = b->gameObject().GetComponent<RigidBody>();
}

void ElasticBall::OnTouchCall(const Finger &finger) {
    StuffHandler *router = mStuffHandler.Get();
    if (!router) router = (mStuffHandler = scene().FindObjectOfType<StuffHandler>()).Get();
    if (!router) return;
    Vector3 grip = router->GetPlanePoint({finger.lastScreenPosition.x, finger.lastScreenPosition.y, 0.0f});
    // The item plane stands on the dummy's feet and leans back with the view, a hand's breadth behind
    // its chest: a ball swung there only brushed its back. Still under the finger, a little nearer.
    if (Camera *cam = Camera::main(scene())) grip -= cam->ScreenPointToRay(finger.lastScreenPosition).direction * nearer;
    // The ball is a child, and moving the grip would carry it along as one piece: it would never lag,
    // never stretch the rope, never strike anything. It stays where its own flight has it.
    Transform *b = ball.Get();
    if (!b || !b->IsChildOf(transform())) {
        transform().SetPosition(grip);
        return;
    }
    const Vector3 at = b->position();
    const Quaternion turned = b->rotation();
    transform().SetPosition(grip);
    b->SetPositionAndRotation(at, turned);
}

void ElasticBall::FixedUpdate() {
    RigidBody *body = m_ballBody.Get();
    Transform *b = ball.Get();
    if (!body || !b || body->isKinematic) return;
    const Vector3 toGrip = transform().position() - b->position();
    const float length = toGrip.magnitude();
    // Back well short of the twang, the next stretch may sound again.
    if (length < restLength * (1.0f + twangAt) * 0.5f) stretched = false;
    if (length <= restLength || length < 1e-5f) return;
    const Vector3 dir = toGrip / length;
    const float stretch = length - restLength;
    float closing = Vector3::Dot(body->velocity(), dir);
    // At its longest the rope stops giving: the ball goes no farther, whatever yanked the grip away.
    if (length > maxLength) {
        b->SetPosition(transform().position() - dir * maxLength);
        if (closing < 0.0f) {
            body->SetVelocity(body->velocity() - dir * closing);
            closing = 0.0f;
        }
    }
    // The stretch changing is damped hard, the swing about the grip lightly: a pull still flings the
    // ball, and it does not swing or bounce for ever.
    const Vector3 swing = body->velocity() - dir * closing;
    const float pull = std::max(0.0f, stiffness * stretch - damping * closing);
    body->AddForce(dir * pull - swing * swingDamping, ForceMode::Force);

    if (!stretched && length > twangAt * restLength) {
        stretched = true;
        if (AudioSource *source = audioSource.Get(); source && stretchSound) source->PlayOneShot(stretchSound);
    }
}

void ElasticBall::Update() {
    Transform *b = ball.Get();
    if (!b) return;
    if (Transform *root = rootBone.Get()) {
        const Vector3 away = -b->forward();
        root->SetRotation(Quaternion::FromToRotation(Vector3::up, away));
    }
    if (Transform *end = endBone.Get()) end->SetPosition(b->position());
    DrawRope(transform().position(), b->position());
}

void ElasticBall::DrawRope(const Vector3 &from, const Vector3 &to) {
    StripRenderer *r = rope.Get();
    if (!r || r->points.size() < 2) return;
    const float length = Vector3::Distance(from, to);
    // Slack it hangs in a curve; pulled taut it is a straight line that thins as it stretches.
    const float slack = restLength > 0.0f ? std::clamp(1.0f - length / restLength, 0.0f, 1.0f) : 0.0f;
    const size_t n = r->points.size();
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const float hang = sag * slack * 4.0f * t * (1.0f - t);
        r->points[i] = Vector3::Lerp(from, to, t) + Vector3(0.0f, -hang, 0.0f);
    }
    const float thin = length > restLength ? std::sqrt(restLength / length) : 1.0f;
    r->width = std::max(ropeWidth * thin, ropeWidth * 0.3f);
    r->endWidth = r->width;
}

void ElasticBall::Describe(TypeInfo<ElasticBall> &t) {
    t.Field("ball", &ElasticBall::ball)
        .Field("tail", &ElasticBall::tail)
        .Field("rootBone", &ElasticBall::rootBone)
        .Field("endBone", &ElasticBall::endBone)
        .Field("mStuffHandler", &ElasticBall::mStuffHandler)
        .Field("initBallLocPos", &ElasticBall::initBallLocPos)
        .Field("restLength", &ElasticBall::restLength)
        .Field("stiffness", &ElasticBall::stiffness)
        .Field("damping", &ElasticBall::damping)
        .Field("swingDamping", &ElasticBall::swingDamping)
        .Field("maxLength", &ElasticBall::maxLength)
        .Field("nearer", &ElasticBall::nearer)
        .Field("rope", &ElasticBall::rope)
        .Field("ropeWidth", &ElasticBall::ropeWidth)
        .Field("sag", &ElasticBall::sag)
        .Field("stretchSound", &ElasticBall::stretchSound)
        .Field("twangAt", &ElasticBall::twangAt)
        .Field("audioSource", &ElasticBall::audioSource)
        .Field("stretched", &ElasticBall::stretched)
        .Message("OnTouchCall", &ElasticBall::OnTouchCall)
        .Check([](const ElasticBall &self, ValidateContext &ctx) {
            if (!self.ball) ctx.Fault("ball", "names no ball to trail the item");
            else if (!self.ball->gameObject().GetComponent<RigidBody>())
                ctx.Fault("ball", "has no RigidBody; the elastic would have nothing to pull");
            if (self.restLength <= 0.0f) ctx.Fault("restLength", "must be above 0");
            if (self.maxLength < self.restLength) ctx.Fault("maxLength", "is shorter than restLength");
            if (self.stiffness <= 0.0f) ctx.Fault("stiffness", "must be above 0, or the ball falls away");
        });
}

ARENA_DESCRIBED(ElasticBall)

}  // namespace arena
