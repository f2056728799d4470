#include "interaction/MoveObject.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeDescriptor.h"
#include "platform/data/TypeInfo.h"

namespace arena {

namespace {

constexpr const char *kArrivalMessage = "ObjectOnTarget";

bool HearsMessage(const SceneObject &receiver, const char *message) {
    for (const auto &c : receiver.components())
        if (c->type().FindMessage(message)) return true;
    return false;
}

}  // namespace

void MoveObject::MoveToTarget(Vector3 pos, float _speed) {
    targetPos = pos;
    speed = _speed;
    isTargetPos = false;
}

// The position is copied at once, so there is a goal even if the transform goes before the next
// Update. A null transform keeps the earlier targetPos and still restarts the trip.
void MoveObject::MoveToTarget(Transform *t, float _speed) {
    targetTransform = t;
    if (t) targetPos = t->position();
    speed = _speed;
    isTargetPos = false;
}

void MoveObject::Update() {
    if (isTargetPos) return;
    // A followed transform that has gone leaves the last point it was seen at as the goal.
    if (Transform *followed = targetTransform.Get()) targetPos = followed->position();
    // At speed 10 and a frame of 0.02 s the step is at most 0.2 units. MoveTowards does not
    // overshoot, so the last step lands on the goal.
    const Vector3 now = Vector3::MoveTowards(transform().position(), targetPos, Time::deltaTime * speed);
    transform().SetPosition(now);
    // With stopDistance 0.5, a step ending 0.4 units short counts as arrival, and the object stays
    // there instead of snapping to the goal.
    if (now == targetPos || Vector3::Distance(now, targetPos) <= stopDistance) Arrive();
}

void MoveObject::Arrive() {
    // Set before the message goes out, so a receiver that calls MoveToTarget on this object in
    // reply does not have its new trip cancelled here.
    isTargetPos = true;
    if (SceneObject *receiver = objMsg.Get()) {
        // Thrown objects exist to be caught: silence here means the throw was wired to the wrong object.
        if (!HearsMessage(*receiver, kArrivalMessage))
            Log::WarningOnce(DescribeForLog() + "|no receiver",
                             DescribeForLog() + ": nothing on \"" + receiver->path() + "\" hears \"ObjectOnTarget\"");
        receiver->SendMessage(kArrivalMessage, &gameObject());
    }
    if (particlesOnTarget && destroyParticles)
        scene().Instantiate(destroyParticles, transform().position() + particlesOffset, Quaternion::identity);
    // Comes last because the message and the effect above still use this object and its position.
    if (destroyOnTarget) scene().Destroy(gameObject());
}

void MoveObject::Describe(TypeInfo<MoveObject> &t) {
    t.Field("speed", &MoveObject::speed)
        .Field("stopDistance", &MoveObject::stopDistance)
        .Field("targetPos", &MoveObject::targetPos)
        .Field("targetTransform", &MoveObject::targetTransform)
        .Field("objMsg", &MoveObject::objMsg)
        .Field("destroyOnTarget", &MoveObject::destroyOnTarget)
        .Field("particlesOnTarget", &MoveObject::particlesOnTarget)
        .Field("destroyParticles", &MoveObject::destroyParticles)
        .Field("particlesOffset", &MoveObject::particlesOffset)
        .Field("isTargetPos", &MoveObject::isTargetPos)
        .Method("MoveToTarget", static_cast<void (MoveObject::*)(Vector3, float)>(&MoveObject::MoveToTarget))
        .Check([](const MoveObject &m, ValidateContext &ctx) {
            if (m.particlesOnTarget && !m.destroyParticles)
                ctx.Fault("destroyParticles", "particlesOnTarget needs an effect template here, or set it false");
            if (m.stopDistance < 0.0f) ctx.Fault("stopDistance", "must be 0 or more");
        });
}

ARENA_DESCRIBED(MoveObject)

}  // namespace arena
