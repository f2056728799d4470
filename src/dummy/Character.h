#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/core/Routine.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace arena {

class ActionManager;
class GameManager;
class Animator;
class MuscleHitRelay;
class ProgressBarWidget;
class Puppet;
class PuppetBehaviour;
class RigidBody;
class Text;
class Timer;
class Transform;

/// The dummy controller, one per scene: the dummy's health and its bar, death as the stage win, the
/// slide on a hit, the walk back to its place, balance reports from the puppet and the reaction timer.
class Character : public Component {
public:
    static Character *instance;  // set at start if still empty

    Ref<Transform> CharacterModel;  // the animated model: rigid body, animator, animation relay
    float walkSpeed = 1.0f;         // units per second
    bool canWalk = true;
    Ref<Text> healthLabel;          // found at start: "TextHealth" under the health bar
    float _health = 0.0f;           // set by the stage start
    Ref<ProgressBarWidget> healthBar;  // found at start on "HorizontalRoundSmooth - dummy"
    bool pointToTarget = false;     // pointer moves the walk target (the target mode)
    LayerMask pointerLayerMask = LayerMask::DefaultRaycastLayers();
    std::string emoteAnim;          // the spell animation's state
    int emoteLayer = 0;
    std::unordered_map<std::string, Transform *> modelBonesDict;  // built at start; first name wins
    Ref<Transform> targetPoint;     // found at start: "TargetPos"; its first child is the marker
    Ref<RigidBody> rb;
    Ref<PuppetBehaviour> puppet;
    std::vector<Ref<MuscleHitRelay>> musclesBroadcaster;
    Ref<Animator> animator;
    Ref<ActionManager> actionManager;
    Ref<Timer> reactionTimer;
    float targetAngleY = 180.0f;    // degrees: the heading at its place
    float RageLevel = 0.0f;         // decays by 1 per second
    float maxRageLevel = 100.0f;
    bool isBalanced = true;

    float health() const { return _health; }
    void SetHealth(float value);
    /// Counts only while the puppet stands, or while the dummy is grabbed.
    void ApplyDamage(float damage);
    void Dead();
    void SlideOnHit(Vector3 hitPos, Vector3 hitDirection, float xMlp, float zMlp);
    void SlidePuppetOnGetUp(float force);
    void PuppetBalance(bool balanced);
    void StopAllAnimations();
    void CheckStage();
    void Reaction();
    void ReactionFinish();
    void PlaySpellAnimation();
    void AnimationEnd();
    /// The dummy's animation events, relayed from its model: "AnimationEnd" ends a spell's hold on walking.
    void OnAnimationMessage(const std::string &msg);
    /// The nearest muscle strictly closer than distThreshold, the earlier one on a tie; null if none.
    MuscleHitRelay *GetNearMuscle(Vector3 pos, float distThreshold) const;
    void AddRagePoints(float ragePoints);

    /// The puppet controller behind `puppet` (mode, life state, teleport), or null.
    Puppet *puppetController() const;
    /// The puppet behaviour's state: normal, unpinned or getting up (normal without a puppet).
    PuppetBehaviour::State PuppetState() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<Character> &t);

private:
    /// Gives the action manager's list room for the longest reaction of any stage, once.
    void ReserveReactionRoom(const GameManager &game);
    Routine AnchorUpdateRoutine();
    void DevelopmentKeys();
    void PointerTargeting();
    void Walk();
    void SetMarkerVisible(bool visible);
    void PuppetLostBalance() { PuppetBalance(false); }
    void PuppetRegainedBalance() { PuppetBalance(true); }

    unsigned m_loseBalance = 0, m_regainBalance = 0;  // listener ids on the puppet's balance events
};

}  // namespace arena
