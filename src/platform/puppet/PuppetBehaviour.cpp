#include "platform/puppet/PuppetBehaviour.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/puppet/Puppet.h"

#include <algorithm>
#include <cmath>

namespace arena {

namespace {

// Compared with the horizontal length of the hips' unit up axis, so 0.3 is a tilt of about 17
// degrees from vertical.
constexpr float kFlatSpine = 0.3f;  // under this the spine stands too upright to say which way the body lies

}  // namespace

void PuppetBehaviour::Describe(TypeInfo<PuppetBehaviour> &t) {
    t.Field("puppet", &PuppetBehaviour::puppet)
        .Field("state", &PuppetBehaviour::state)
        .Field("canGetUp", &PuppetBehaviour::canGetUp)
        .Field("unpinScale", &PuppetBehaviour::unpinScale)
        .Field("impulsePerUnpin", &PuppetBehaviour::impulsePerUnpin)
        .Field("neighbourUnpin", &PuppetBehaviour::neighbourUnpin)
        .Field("otherUnpin", &PuppetBehaviour::otherUnpin)
        .Field("hitMuscleWeightFloor", &PuppetBehaviour::hitMuscleWeightFloor)
        .Field("collisionThreshold", &PuppetBehaviour::collisionThreshold)
        .Field("collisionImpulsePerUnpin", &PuppetBehaviour::collisionImpulsePerUnpin)
        .Field("collisionLayers", &PuppetBehaviour::collisionLayers)
        .Field("groundLayers", &PuppetBehaviour::groundLayers)
        .Field("pinRegain", &PuppetBehaviour::pinRegain)
        .Field("muscleRegain", &PuppetBehaviour::muscleRegain)
        .Field("knockOutDistance", &PuppetBehaviour::knockOutDistance)
        .Field("knockOutSteps", &PuppetBehaviour::knockOutSteps)
        .Field("minMeanPin", &PuppetBehaviour::minMeanPin)
        .Field("getUpKnockOutMultiplier", &PuppetBehaviour::getUpKnockOutMultiplier)
        .Field("unpinnedMuscleWeight", &PuppetBehaviour::unpinnedMuscleWeight)
        .Field("restSpeed", &PuppetBehaviour::restSpeed)
        .Field("getUpDelay", &PuppetBehaviour::getUpDelay)
        .Field("restTimeout", &PuppetBehaviour::restTimeout)
        .Field("getUpBlendTime", &PuppetBehaviour::getUpBlendTime)
        .Field("getUpTimeout", &PuppetBehaviour::getUpTimeout)
        .Field("getUpLayer", &PuppetBehaviour::getUpLayer)
        .Field("getUpFrontState", &PuppetBehaviour::getUpFrontState)
        .Field("getUpBackState", &PuppetBehaviour::getUpBackState)
        .Field("onLoseBalance", &PuppetBehaviour::onLoseBalance)
        .Field("onRegainBalance", &PuppetBehaviour::onRegainBalance)
        .Field("onPostHit", &PuppetBehaviour::onPostHit)
        .Field("onPostCollision", &PuppetBehaviour::onPostCollision)
        .Method("SetState", &PuppetBehaviour::SetState)
        .Check([](const PuppetBehaviour &b, ValidateContext &ctx) {
            if (!b.puppet.Get() && !b.gameObject().GetComponentInParent<Puppet>())
                ctx.Fault("puppet", "needs a Puppet: set it, or put the behaviour on the puppet's object or below it");
            // Both impulse scales are divisors when a hit or contact becomes an unpin amount. The
            // negated comparison also rejects NaN.
            if (!(b.impulsePerUnpin > 0.0f)) ctx.Fault("impulsePerUnpin", "must be more than 0");
            if (!(b.collisionImpulsePerUnpin > 0.0f)) ctx.Fault("collisionImpulsePerUnpin", "must be more than 0");
            if (!(b.getUpBlendTime >= 0.0f)) ctx.Fault("getUpBlendTime", "must be 0 or more");
            if (b.knockOutSteps < 1) ctx.Fault("knockOutSteps", "must be 1 or more");
        });
}

void PuppetBehaviour::OnEnable() {
    if (Puppet *p = FindPuppet()) {
        p->AddBehaviour(*this);
        m_puppet = p;
    }
}

void PuppetBehaviour::OnDisable() {
    // Unregisters from the puppet that was joined, not from the `puppet` field, which may have
    // been pointed elsewhere since.
    if (Puppet *p = m_puppet.Get()) p->RemoveBehaviour(*this);
    m_puppet = nullptr;
}

void PuppetBehaviour::FixedUpdate() {
    if (m_puppet.Get()) return;
    // Put together in code: the puppet may have arrived after this behaviour was enabled.
    if (Puppet *p = FindPuppet()) {
        p->AddBehaviour(*this);
        m_puppet = p;
    }
}

Puppet *PuppetBehaviour::FindPuppet() {
    if (Puppet *p = puppet.Get()) return p;
    return gameObject().GetComponentInParent<Puppet>();
}

Animator *PuppetBehaviour::ModelAnimator() const {
    const Puppet *p = m_puppet.Get();
    const Transform *model = p ? p->targetRoot.Get() : nullptr;
    return model ? model->gameObject().GetComponent<Animator>() : nullptr;
}

float PuppetBehaviour::MeanPin() const {
    // With no budgets yet the puppet counts as fully pinned, which also avoids dividing by zero.
    if (m_pin.empty()) return 1.0f;
    float sum = 0.0f;
    for (float w : m_pin) sum += w;
    return sum / static_cast<float>(m_pin.size());
}

void PuppetBehaviour::EnsureWeights(int count) {
    // A changed muscle count refills every budget, because the old entries no longer match the
    // muscle indices; damage taken so far is dropped.
    if (static_cast<int>(m_pin.size()) == count) return;
    m_pin.assign(static_cast<size_t>(count), 1.0f);
    m_muscle.assign(static_cast<size_t>(count), 1.0f);
}

// ---- what the puppet tells it -----------------------------------------------------------------------

void PuppetBehaviour::OnMuscleHit(const MuscleHit &hit) {
    Puppet *p = m_puppet.Get();
    // A limp or dead puppet loses no budget, but onPostHit still fires for it.
    if (p && state != State::Unpinned && p->isAlive()) {
        // With the default scales, unpin 0.3 and an impulse of 80 give 0.3 + 0.8 = 1.1, enough to
        // empty the hit muscle's pin. A negative unpin counts as 0.
        const float amount = std::max(hit.unpin, 0.0f) * unpinScale + hit.force.magnitude() / impulsePerUnpin;
        Unpin(hit.muscleIndex, amount);
    }
    onPostHit.Invoke(hit);
}

void PuppetBehaviour::OnMuscleCollision(const MuscleCollision &c) {
    Puppet *p = m_puppet.Get();
    const int layer = c.other ? c.other->layer : 0;
    if (p && state != State::Unpinned && p->isAlive() && collisionLayers.Contains(layer) &&
        !groundLayers.Contains(layer)) {
        // With the defaults an impulse of 23 gives (23 − 8) / 30 = 0.5; at or below the threshold
        // the amount is not positive and nothing is unpinned.
        const float amount = (c.impulse - collisionThreshold) / collisionImpulsePerUnpin;
        if (amount > 0.0f) Unpin(c.muscleIndex, amount);
    }
    onPostCollision.Invoke(c);
}

void PuppetBehaviour::Unpin(int index, float amount) {
    Puppet *p = m_puppet.Get();
    if (!p || index < 0 || index >= p->muscleCount() || !(amount > 0.0f)) return;
    EnsureWeights(p->muscleCount());
    for (int j = 0; j < p->muscleCount(); ++j) {
        // The test runs both ways: j is a child of the hit muscle, or j is its parent.
        const bool neighbour = p->ParentOf(j) == index || p->ParentOf(index) == j;
        const float share = j == index ? 1.0f : (neighbour ? neighbourUnpin : otherUnpin);
        float &pin = m_pin[static_cast<size_t>(j)];
        float &muscle = m_muscle[static_cast<size_t>(j)];
        pin = std::max(0.0f, pin - amount * share);
        // The inner min keeps the floor from raising a weaker muscle: at 0.2 with a floor of 0.3
        // it stays 0.2, while a muscle at 1.0 losing 1.1 stops at 0.3.
        muscle = std::max(muscle - amount * share, std::min(muscle, hitMuscleWeightFloor));
    }
    WriteWeights();
}

// ---- the states -------------------------------------------------------------------------------------

void PuppetBehaviour::SetState(State next) {
    switch (next) {
        case State::Unpinned:
            // Asking again while already limp neither restarts the timers nor repeats
            // onLoseBalance.
            if (state != State::Unpinned) LoseBalance();
            break;
        case State::GetUp: StartGettingUp(); break;
        case State::Normal: {
            // Has to be read before the state is overwritten, so that onRegainBalance fires on a
            // real change and not on a repeated call.
            const bool regained = state != State::Normal;
            state = State::Normal;
            std::fill(m_pin.begin(), m_pin.end(), 1.0f);
            std::fill(m_muscle.begin(), m_muscle.end(), 1.0f);
            m_blend = 1.0f;
            m_stateTime = 0.0f;
            m_knockOutCount = 0;
            WriteWeights();
            if (regained) onRegainBalance.Invoke();
            break;
        }
    }
}

void PuppetBehaviour::LoseBalance() {
    state = State::Unpinned;
    m_stateTime = 0.0f;
    m_stillTime = 0.0f;
    m_knockOutCount = 0;
    m_blend = 0.0f;
    // Kinematic bodies sit on their bones and could not fall, so losing balance hands them back to
    // the physics.
    if (Puppet *p = m_puppet.Get(); p && p->mode == Puppet::Mode::Kinematic) p->mode = Puppet::Mode::Active;
    WriteWeights();
    onLoseBalance.Invoke();
}

void PuppetBehaviour::StartGettingUp() {
    Puppet *p = m_puppet.Get();
    // Without a puppet or muscles the state stays as it was.
    if (!p || p->muscleCount() == 0) return;
    EnsureWeights(p->muscleCount());
    const Transform &hips = p->muscles[0].rigidbody->transform();
    const Quaternion q = hips.rotation();
    const Vector3 up = q * Vector3::up;
    const Vector3 forward = q * Vector3::forward;
    const bool faceUp = forward.y > 0.0f;
    // Lying, the clip's body points from its head to its feet along the model's forward when face up,
    // from its feet to its head when face down; an upright body keeps facing where its hips face.
    Vector3 facing(up.x, 0.0f, up.z);
    // Face up with the head toward +x, up is (1, 0, 0) and the model faces −x, toward the feet;
    // face down it faces +x, toward the head.
    if (facing.magnitude() > kFlatSpine) facing = faceUp ? -facing : facing;
    else facing = Vector3(forward.x, 0.0f, forward.z);
    if (facing.sqrMagnitude() < 1e-8f) facing = Vector3::forward;
    if (const Transform *model = p->targetRoot.Get()) {
        // Takes x and z from the hips but keeps the model's own height, since the hips' height is
        // not that of the model's feet.
        const Vector3 at(hips.position().x, model->position().y, hips.position().z);
        p->MoveTargetRoot(at, Quaternion::LookRotation(facing.normalized()));
    }
    if (Animator *animator = ModelAnimator()) {
        const std::string &clip = faceUp ? getUpBackState : getUpFrontState;
        if (getUpLayer < animator->layerCount() && animator->HasState(getUpLayer, clip)) animator->Play(clip, getUpLayer, 0.0f);
    }
    // Full budgets do not snap the body upright: m_blend is 0, so WriteWeights still gives zero
    // pins and the limp muscle weight.
    std::fill(m_pin.begin(), m_pin.end(), 1.0f);
    std::fill(m_muscle.begin(), m_muscle.end(), 1.0f);
    state = State::GetUp;
    m_stateTime = 0.0f;
    m_blend = 0.0f;
    m_knockOutCount = 0;
    m_getUpStarted = false;
    m_readsAtGetUp = p->targetReads();
    WriteWeights();
}

// Unlike SetState(Normal), this leaves the budgets alone, so pin lost to hits while getting up
// still has to regain.
void PuppetBehaviour::FinishGettingUp() {
    state = State::Normal;
    m_stateTime = 0.0f;
    m_blend = 1.0f;
    m_knockOutCount = 0;
    WriteWeights();
    onRegainBalance.Invoke();
}

// Counts consecutive steps: one step inside the distance, or outside Active mode, starts the count
// again. The mean pin test applies in either mode. The caller must have checked m_puppet.
bool PuppetBehaviour::CheckKnockOut(float distanceMultiplier) {
    Puppet *p = m_puppet.Get();
    if (p->mode == Puppet::Mode::Active && p->TargetDistance(0) >= knockOutDistance * distanceMultiplier)
        ++m_knockOutCount;
    else
        m_knockOutCount = 0;
    return m_knockOutCount >= knockOutSteps || MeanPin() < minMeanPin;
}

bool PuppetBehaviour::GetUpClipDone() {
    Animator *animator = ModelAnimator();
    if (!animator || getUpLayer >= animator->layerCount() ||
        (!animator->HasState(getUpLayer, getUpFrontState) && !animator->HasState(getUpLayer, getUpBackState)))
        return m_blend >= 1.0f;  // nothing to wait for but the pins
    auto isGetUp = [&](const AnimatorStateInfo &info) { return info.IsName(getUpFrontState) || info.IsName(getUpBackState); };
    const AnimatorStateInfo current = animator->GetCurrentStateInfo(getUpLayer);
    // The next state counts too, so a crossfade into the clip is already seen as playing.
    const bool playing = isGetUp(current) || isGetUp(animator->GetNextStateInfo(getUpLayer));
    if (playing) m_getUpStarted = true;
    // Standing once the clip has played through: the fade back to idle is already on its feet.
    return m_getUpStarted && (!playing || (isGetUp(current) && current.normalizedTime >= 1.0f));
}

void PuppetBehaviour::AfterPhysicsStep(float h) {
    Puppet *p = m_puppet.Get();
    if (!p || p->muscleCount() == 0) return;
    EnsureWeights(p->muscleCount());
    m_stateTime += h;
    // Runs before the switch, so a puppet that has just died is handled as Unpinned in this same
    // step.
    if (!p->isAlive() && state != State::Unpinned) LoseBalance();
    switch (state) {
        case State::Normal:
            Regain(h);
            if (CheckKnockOut(1.0f)) LoseBalance();
            break;
        case State::Unpinned:
            // One step at or above restSpeed clears the still time; at 0.02 s a step, the default
            // 0.4 s delay takes about 20 quiet steps in a row.
            m_stillTime = p->Velocity().magnitude() < restSpeed ? m_stillTime + h : 0.0f;
            if (p->isAlive() && canGetUp && (m_stillTime >= getUpDelay || m_stateTime >= restTimeout)) StartGettingUp();
            break;
        case State::GetUp:
            // The model moved under the ragdoll: the pins come back once its new pose has been read.
            if (p->targetReads() != m_readsAtGetUp)
                m_blend = getUpBlendTime > 0.0f ? std::min(1.0f, m_blend + h / getUpBlendTime) : 1.0f;
            Regain(h);
            // Knock-out waits for the full blend, because weak pins leave the hips far from the
            // target at first. Until then the last branch calls GetUpClipDone just to record that
            // the clip has been seen playing.
            if (m_blend >= 1.0f && CheckKnockOut(getUpKnockOutMultiplier)) LoseBalance();
            else if ((m_blend >= 1.0f && GetUpClipDone()) || m_stateTime >= getUpTimeout) FinishGettingUp();
            else GetUpClipDone();
            break;
    }
    WriteWeights();
}

// At the default 0.5 per second a 0.02 s step returns 0.01 of pin, so an emptied pin needs about 2
// s.
void PuppetBehaviour::Regain(float h) {
    for (float &w : m_pin) w = std::min(1.0f, w + pinRegain * h);
    for (float &w : m_muscle) w = std::min(1.0f, w + muscleRegain * h);
}

// Overwrites both weights of every muscle, and runs after each step, so values set on the muscles
// from elsewhere do not last.
void PuppetBehaviour::WriteWeights() {
    Puppet *p = m_puppet.Get();
    if (!p) return;
    EnsureWeights(p->muscleCount());
    for (int i = 0; i < p->muscleCount(); ++i) {
        Muscle &m = p->muscles[static_cast<size_t>(i)];
        const float pin = m_pin[static_cast<size_t>(i)], muscle = m_muscle[static_cast<size_t>(i)];
        switch (state) {
            case State::Normal:
                m.pinWeight = pin;
                m.muscleWeight = muscle;
                break;
            case State::Unpinned:
                m.pinWeight = 0.0f;
                m.muscleWeight = unpinnedMuscleWeight;
                break;
            case State::GetUp:
                // Halfway through the blend a pin budget of 0.8 acts as 0.4, and a full muscle
                // budget as 0.55 with the default limp weight of 0.1.
                m.pinWeight = pin * m_blend;
                m.muscleWeight = Mathf::Lerp(unpinnedMuscleWeight, muscle, m_blend);
                break;
        }
    }
}

ARENA_DESCRIBED(PuppetBehaviour)

}  // namespace arena
