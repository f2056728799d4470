#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/MuscleHit.h"

#include <span>
#include <string>
#include <vector>

namespace arena {

class Animator;
class Puppet;

/// Balance for a Puppet: hits and hard impacts take pin away, pins regain over time, a puppet knocked far
/// enough loses its balance and goes limp, and once it lies still it gets up with a get-up clip.
/// - Normal (0): pinned and standing. Unpinned (1): limp ragdoll. GetUp (2): blending back onto the clip.
/// - A hit of `unpin` and impulse J takes d = unpin·unpinScale + |J| / impulsePerUnpin off the hit muscle's
///   pin (and muscle weight, down to hitMuscleWeightFloor), d·neighbourUnpin off its parent and children,
///   d·otherUnpin off every other muscle. A new contact does the same with
///   d = (impulse − collisionThreshold) / collisionImpulsePerUnpin, the impulse being |relative velocity| × the
///   reduced mass of the other body and the whole puppet (a pinned body takes an impact as a whole).
/// - Balance is lost when the hips stay knockOutDistance from their target for knockOutSteps steps, or the
///   mean pin falls under minMeanPin. Lying: the ragdoll's centre of mass slower than restSpeed for getUpDelay s (or
///   restTimeout after falling), alive and canGetUp → the model is moved under the hips, the get-up state
///   for face-down or face-up plays, pins blend back over getUpBlendTime, and when the clip is done: Normal.
class PuppetBehaviour : public Component {
public:
    enum class State { Normal = 0, Unpinned = 1, GetUp = 2 };

    Ref<Puppet> puppet;                      // empty: the Puppet on this object or above
    State state = State::Normal;
    bool canGetUp = true;

    float unpinScale = 1.0f;                 // × the hit's unpin
    float impulsePerUnpin = 100.0f;          // N·s of hit impulse that take one whole pin
    float neighbourUnpin = 0.5f;             // share for the hit muscle's parent and children
    float otherUnpin = 0.25f;                // share for every other muscle
    float hitMuscleWeightFloor = 0.3f;       // hits never weaken a muscle below this
    float collisionThreshold = 8.0f;         // N·s: softer impacts unpin nothing
    float collisionImpulsePerUnpin = 30.0f;  // N·s above the threshold that take one whole pin
    LayerMask collisionLayers = LayerMask::Everything();  // impacts from these layers unpin (ground excepted)
    LayerMask groundLayers = LayerMask::Of(11);           // never unpin: the puppet walks and lies on them
    float pinRegain = 0.5f;                  // 1/s
    float muscleRegain = 1.0f;               // 1/s
    float knockOutDistance = 0.35f;          // m of the hips from their target
    int knockOutSteps = 3;
    float minMeanPin = 0.3f;
    float getUpKnockOutMultiplier = 2.0f;    // × knockOutDistance while getting up
    float unpinnedMuscleWeight = 0.1f;       // what the limp body keeps of its muscles (more rocks it as it lies)
    float restSpeed = 0.2f;                  // m/s of the ragdoll's centre of mass
    float getUpDelay = 0.4f;                 // s lying still before getting up
    float restTimeout = 6.0f;                // s after falling: gets up even if something keeps it moving
    float getUpBlendTime = 0.6f;             // s for the pins to come back
    float getUpTimeout = 5.0f;               // s: a get-up that has not finished by then counts as done
    int getUpLayer = 0;
    std::string getUpFrontState = "GetUpFront";  // from lying face down
    std::string getUpBackState = "GetUpBack";    // from lying face up

    Event<> onLoseBalance;
    Event<> onRegainBalance;
    Event<MuscleHit> onPostHit;
    Event<MuscleCollision> onPostCollision;

    /// Unpinned goes limp now (onLoseBalance from Normal or GetUp); GetUp gets up now; Normal pins back now.
    void SetState(State next);
    /// Seconds since the state began.
    float stateTime() const { return m_stateTime; }
    /// Mean of the pin the hits left (0..1), before any blending.
    float MeanPin() const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void Describe(TypeInfo<PuppetBehaviour> &t);

private:
    friend class Puppet;  // the only caller of what it tells its behaviours

    // What the puppet tells its behaviours.
    void OnMuscleHit(const MuscleHit &hit);
    void OnMuscleCollision(const MuscleCollision &collision);
    void AfterPhysicsStep(float h);

    Puppet *FindPuppet();
    void EnsureWeights(int count);
    void Regain(float h);
    bool GetUpClipDone();
    void Unpin(int index, float amount);
    void LoseBalance();
    void StartGettingUp();
    void FinishGettingUp();
    void WriteWeights();
    bool CheckKnockOut(float distanceMultiplier);
    Animator *ModelAnimator() const;

    Ref<Puppet> m_puppet;            // the one it registered with
    std::vector<float> m_pin;        // per muscle: what hits left of the pin, 0..1
    std::vector<float> m_muscle;
    float m_blend = 1.0f;            // 0..1 pins coming back while getting up
    float m_stateTime = 0.0f;
    float m_stillTime = 0.0f;
    int m_knockOutCount = 0;
    bool m_getUpStarted = false;     // the get-up clip has been seen playing
    int m_readsAtGetUp = 0;          // the puppet's targetReads() when the model was moved under it
};

inline std::span<const EnumEntry> EnumEntries(PuppetBehaviour::State *) {
    static const EnumEntry e[] = {{"Normal", 0}, {"Unpinned", 1}, {"GetUp", 2}};
    return e;
}

}  // namespace arena
