#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace arena {

class ActionTask;
class Character;
class SceneObject;
class SkinnedMeshRenderer;
struct MuscleCollision;
struct MuscleHit;

/// Performs the dummy's fighting tasks of the reaction sequences: the sideways dodge, the teleport,
/// the attack that throws objects at the camera (the only thing that costs the player health) and the
/// rage volley. Attack and rage follow the model's animation events, relayed as "AnimationMessage".
class CharacterReaction : public Component {
public:
    std::vector<Template> throwObjects_Low;  // attack projectiles: [0] first stage, [0]/[1] second, [1] later
    std::vector<Template> throwObjectsRage;  // rage projectiles
    std::vector<Template> disappearEffect;   // left where the dummy vanishes
    std::vector<Template> spawnEffect;       // shown where it reappears
    Template rageEffect;                     // made at the rage moment
    float collisionThresold = 10.0f;         // m/s of an item's impact that aborts an attack
    Ref<Character> character;                // found at start
    Ref<SkinnedMeshRenderer> characterRenderer;  // found at start: on the object tagged "DummyMesh"
    Vector3 lookAtPos;                       // (camera x, model y, camera z): where attack and rage face
    Ref<SceneObject> throwObj;               // the projectile held or in flight
    std::vector<Ref<SceneObject>> spawnPoints;  // found at start: every object tagged "Respawn"
    Ref<ActionTask> actionTask;              // the task being performed (kept after it ends)

    // Task operations; bindings pass the task's own object.
    /// A sideways push of the model; completes at once.
    void Dodge(SceneObject *at);
    /// Vanishes and reappears at a random spawn point; completes 1.3 s later.
    void Teleport(SceneObject *at);
    /// Faces the camera and plays the throw; completes on "ThrowFinish".
    void Attack(SceneObject *at);
    /// Faces the camera, holds the pose kinematic and plays the rage; completes on "ThrowFinish".
    void Rage(SceneObject *at);
    /// Stops the running task and reports its failure.
    void AbortReaction();

    // Messages.
    void AnimationMessage(const std::string &msg);
    /// A projectile reached the camera: damage during an attack, a splat during the rage.
    void ObjectOnTarget(SceneObject *obj);

    // Heard while an attack runs.
    void OnPuppetHit(const MuscleHit &hit);
    void OnPuppetCollision(const MuscleCollision &muscleCollision);

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<CharacterReaction> &t);

private:
    ActionTask *Begin(SceneObject *at);
    void TurnToCamera();
    void SpawnInHand(const std::string &msg);
    void ThrowHeld();
    void FinishThrow();
    const Template *LowTemplate() const;
    SceneObject *HeldObject() const;
    void SubscribeHits();
    void UnsubscribeHits();
    Routine TeleportRoutine(Ref<ActionTask> at);

    // One pair of listener ids per subscription: an attack that neither finished nor aborted
    // before the next one leaves its pair behind, and each unsubscribe takes off one pair.
    std::vector<unsigned> m_hitListeners;
    std::vector<unsigned> m_collisionListeners;
};

}  // namespace arena
