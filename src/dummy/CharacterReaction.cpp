#include "dummy/CharacterReaction.h"

#include "dummy/ActionTask.h"
#include "dummy/Character.h"
#include "game/GameManager.h"
#include "game/UISplatEffect.h"
#include "impact/AttackObject.h"
#include "impact/DisableMeshTimer.h"
#include "impact/SceneLookups.h"
#include "interaction/MoveObject.h"
#include "interaction/StuffObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/MuscleHit.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"

namespace arena {

namespace {

constexpr float kDodgeSpeeds[] = {-5.0f, 5.0f, -6.0f, 6.0f};  // m/s along x
constexpr float kHiddenSeconds = 1.0f;     // the teleport's vanish
constexpr float kSettleSeconds = 0.3f;     // after reappearing, before the task completes
constexpr float kThrowSpeed = 10.0f;       // m/s of a projectile chasing the camera
constexpr float kHitForceToAbort = 5.0f;   // N·s: a harder hit stops an attack
constexpr float kLeftToArrive = 0.55f;     // m from the camera: an abort lets such a projectile land
constexpr int kAttackLayer = 0;
constexpr int kRageLayer = 4;

Transform *ModelOf(const Character *c) { return c ? c->CharacterModel.Get() : nullptr; }

/// Checks a list of projectile templates: each must carry the mover that brings it to the camera,
/// and attack projectiles also the damage they do there.
void CheckProjectiles(const std::vector<Template> &list, const std::string &field, bool needsDamage,
                      ValidateContext &ctx) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string place = field + "[" + std::to_string(i) + "]";
        const SceneObject *prototype = list[i].prototype();
        if (!prototype) {
            ctx.Fault(place, "names no template");
            // The tests below read the prototype, so an entry without one is reported once and
            // skipped.
            continue;
        }
        if (!prototype->GetComponent<MoveObject>())
            ctx.Fault(place, "template \"" + list[i].name + "\" needs a MoveObject on its root to fly at the camera");
        if (needsDamage && !prototype->GetComponent<AttackObject>())
            ctx.Fault(place, "template \"" + list[i].name + "\" needs an AttackObject on its root: the damage it does");
    }
}

void CheckEffects(const std::vector<Template> &list, const std::string &field, const char *what, ValidateContext &ctx) {
    if (list.empty()) ctx.Fault(field, std::string("needs at least one effect template: ") + what);
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) ctx.Fault(field + "[" + std::to_string(i) + "]", "names no template");
}

}  // namespace

void CharacterReaction::Start() {
    character = FindSceneCharacter(scene());
    if (SceneObject *mesh = scene().FindWithTag("DummyMesh")) characterRenderer = mesh->GetComponent<SkinnedMeshRenderer>();
    spawnPoints.clear();
    // Gathered once: an object that gets the tag later is no destination.
    for (SceneObject *point : scene().FindObjectsWithTag("Respawn")) spawnPoints.emplace_back(point);
}

// UnsubscribeHits takes off one listener of each kind, so it is repeated until both lists are
// empty. It drops an id even when the puppet is gone, which lets this loop end.
void CharacterReaction::OnDestroy() {
    while (!m_hitListeners.empty() || !m_collisionListeners.empty()) UnsubscribeHits();
}

ActionTask *CharacterReaction::Begin(SceneObject *at) {
    ActionTask *task = at ? at->GetComponent<ActionTask>() : nullptr;
    // Events and hits that come later act on the task stored here. An object without one stores
    // null, and an abort then does nothing.
    actionTask = task;
    return task;
}

// ---- tasks ----

void CharacterReaction::Dodge(SceneObject *at) {
    ActionTask *task = Begin(at);
    // Index 0 to 3, so both directions along x are equally likely, at 5 or 6 m/s.
    const float v = kDodgeSpeeds[Random::Range(0, 4)];
    if (Transform *model = ModelOf(character.Get()))
        if (RigidBody *body = model->gameObject().GetComponent<RigidBody>())
            body->AddForce(Vector3(v, 0.0f, 0.0f), ForceMode::VelocityChange);
    // Completes at once while the slide is still going, so the sequence need not wait for it.
    if (task) task->OnTaskCompleted(true);
}

void CharacterReaction::Teleport(SceneObject *at) {
    ActionTask *task = Begin(at);
    for (DisableMeshTimer *timer : gameObject().GetComponentsInChildren<DisableMeshTimer>()) timer->DisableMesh(kHiddenSeconds);
    Character *c = character.Get();
    Transform *model = ModelOf(c);
    if (model && !disappearEffect.empty()) {
        const Template &effect = disappearEffect[Random::Range(0, static_cast<int>(disappearEffect.size()))];
        // Placed before the puppet moves, so the effect stays where the dummy was.
        if (effect) scene().Instantiate(effect, model->position() + Vector3(0.0f, 1.0f, 0.0f), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    }
    if (SkinnedMeshRenderer *mesh = characterRenderer.Get()) mesh->SetEnabled(false);
    if (c) {
        // Held until TeleportRoutine gives it back, so the unseen dummy does not walk off from its
        // new place.
        c->canWalk = false;
        if (Animator *a = c->animator.Get()) a->SetBool("Walk", false);
    }
    if (!spawnPoints.empty()) {
        const Ref<SceneObject> &point = spawnPoints[Random::Range(0, static_cast<int>(spawnPoints.size()))];
        // Moved while the mesh is hidden. With no spawn point or puppet the dummy vanishes and
        // comes back where it stood.
        if (SceneObject *p = point.Get(); p && c)
            if (Puppet *puppet = c->puppetController())
                puppet->Teleport(p->transform().position(), Quaternion::Euler(0.0f, 180.0f, 0.0f), true);
    }
    // The task goes along as the routine's own reference: actionTask may point at another reaction
    // by the time the wait is over.
    StartRoutine(TeleportRoutine(Ref<ActionTask>(task)));
}

Routine CharacterReaction::TeleportRoutine(Ref<ActionTask> at) {
    co_await Wait(kHiddenSeconds);
    // The dummy has already been moved, so this is the new place.
    if (Transform *model = ModelOf(character.Get()); model && !spawnEffect.empty()) {
        const Template &effect = spawnEffect[Random::Range(0, static_cast<int>(spawnEffect.size()))];
        if (effect) scene().Instantiate(effect, model->position(), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    }
    if (SkinnedMeshRenderer *mesh = characterRenderer.Get()) mesh->SetEnabled(true);
    // The task completes 1.3 s after Teleport: 1.0 hidden plus 0.3 to settle.
    co_await Wait(kSettleSeconds);
    if (Character *c = character.Get()) c->canWalk = true;
    if (ActionTask *task = at.Get()) task->OnTaskCompleted(true);
}

void CharacterReaction::Attack(SceneObject *at) {
    Begin(at);
    // Of the reactions here only this one listens for hits; FinishThrow or AbortReaction takes the
    // listeners off again. The task stays open until then.
    SubscribeHits();
    Character *c = character.Get();
    if (c) c->canWalk = false;
    TurnToCamera();
    if (Animator *a = c ? c->animator.Get() : nullptr) a->Play("Attack", kAttackLayer);
}

void CharacterReaction::Rage(SceneObject *at) {
    Begin(at);
    Character *c = character.Get();
    if (c) {
        c->pointToTarget = false;
        c->canWalk = false;
        // No hit listeners are added here, unlike in Attack. FinishThrow sets the mode back to
        // Active.
        if (Puppet *puppet = c->puppetController()) puppet->mode = Puppet::Mode::Kinematic;
    }
    TurnToCamera();
    if (Animator *a = c ? c->animator.Get() : nullptr) a->Play("RageBegin", kRageLayer);
}

void CharacterReaction::AbortReaction() {
    ActionTask *task = actionTask.Get();
    if (!task) return;
    // Without this a teleport in progress would still report success after the failure below. It
    // would also have shown the mesh again, which is why that is done here.
    StopAllRoutines();
    UnsubscribeHits();
    if (Character *c = character.Get())
        if (Animator *a = c->animator.Get()) a->Play("Idle", kAttackLayer);
    if (SkinnedMeshRenderer *mesh = characterRenderer.Get()) mesh->SetEnabled(true);
    if (SceneObject *held = HeldObject()) {
        const Camera *camera = Camera::main(scene());
        // A projectile 2 m away is destroyed; at 0.4 m it is as good as at the camera and may
        // still land. Without a camera it is destroyed too.
        if (!camera || Vector3::Distance(held->transform().position(), camera->transform().position()) > kLeftToArrive)
            scene().Destroy(*held);
    }
    task->OnTaskCompleted(false);
}

void CharacterReaction::TurnToCamera() {
    Transform *model = ModelOf(character.Get());
    const Camera *camera = Camera::main(scene());
    if (!model || !camera) return;
    const Vector3 eye = camera->transform().position();
    // Looking at the camera's place at the model's own height turns the model without tilting it.
    lookAtPos = Vector3(eye.x, model->position().y, eye.z);
    model->LookAt(lookAtPos);
}

// ---- animation events ----

void CharacterReaction::AnimationMessage(const std::string &msg) {
    // Names that match none of the branches are ignored.
    if (msg == "SpawnHandR" || msg == "SpawnHandL" || msg == "RageSpawnHandL" || msg == "RageSpawnHandR")
        SpawnInHand(msg);
    else if (msg == "ThrowHandR" || msg == "ThrowHandL")
        ThrowHeld();
    else if (msg == "ThrowFinish")
        FinishThrow();
    else if (msg == "RageMoment") {
        if (Transform *model = ModelOf(character.Get()); model && rageEffect)
            scene().Instantiate(rageEffect, model->position(), Quaternion::Euler(90.0f, 0.0f, 0.0f));
    }
}

const Template *CharacterReaction::LowTemplate() const {
    if (throwObjects_Low.empty()) return nullptr;
    const GameManager *game = GameManager::instance;
    const int stage = game ? game->currentStage : 0;
    // Stage 0 or below, or no game, gives entry 0, stage 1 either entry with equal chance, stage 2
    // and later entry 1. With a single entry, index 1 falls back to 0.
    size_t index = 1;
    if (stage <= 0) index = 0;
    else if (stage == 1) index = static_cast<size_t>(Random::Range(0, 2));
    // The check asks for two entries; a scene that has one still throws something.
    return &throwObjects_Low[index < throwObjects_Low.size() ? index : 0];
}

void CharacterReaction::SpawnInHand(const std::string &msg) {
    SceneObject *hand = scene().Find(msg == "SpawnHandL" ? "SpawnHandL" : "SpawnHandR");
    if (!hand) return;
    const bool rage = msg == "RageSpawnHandL" || msg == "RageSpawnHandR";
    const Template *picked = nullptr;
    if (rage) {
        if (!throwObjectsRage.empty())
            picked = &throwObjectsRage[Random::Range(0, static_cast<int>(throwObjectsRage.size()))];
    } else {
        picked = LowTemplate();
    }
    // While the last projectile still exists it is put in this hand and no second one is spawned,
    // so a clip can pass it from hand to hand.
    SceneObject *held = HeldObject();
    if (!held) {
        if (!picked || !*picked) return;
        held = &scene().Instantiate(*picked, hand->transform().position(), Random::rotation());
        // Kept after the throw as well, so an abort can still reach the projectile in flight.
        throwObj = held;
    }
    held->transform().SetParent(&hand->transform(), true);
    if (MoveObject *mover = held->GetComponent<MoveObject>()) mover->objMsg = &gameObject();
}

void CharacterReaction::ThrowHeld() {
    SceneObject *held = HeldObject();
    if (!held) return;
    // Let go of first, so the hand's motion no longer carries the projectile on its way.
    held->transform().SetParent(nullptr, true);
    Camera *camera = Camera::main(scene());
    if (MoveObject *mover = held->GetComponent<MoveObject>(); mover && camera)
        mover->MoveToTarget(&camera->transform(), kThrowSpeed);
}

// Shared by Attack and Rage, so it undoes what either may have set: the hit listeners of the one,
// the kinematic puppet of the other, and the walking hold of both.
void CharacterReaction::FinishThrow() {
    UnsubscribeHits();
    Character *c = character.Get();
    if (c) {
        if (Puppet *puppet = c->puppetController()) puppet->mode = Puppet::Mode::Active;
        c->canWalk = true;
    }
    if (ActionTask *task = actionTask.Get()) task->OnTaskCompleted(true);
}

SceneObject *CharacterReaction::HeldObject() const {
    SceneObject *held = throwObj.Get();
    // Destroyed on arrival this frame: gone for every purpose but the reference.
    return held && !held->destroyPending() ? held : nullptr;
}

// What an arrival does depends on the name of the task's object, which must be exactly Rage or
// Attack; under other names it does nothing. The task asked is the one begun last.
void CharacterReaction::ObjectOnTarget(SceneObject *obj) {
    const ActionTask *task = actionTask.Get();
    if (!task || !obj) return;
    const std::string &name = task->gameObject().name;
    if (name == "Rage") {
        if (UISplatEffect *splat = scene().FindObjectOfType<UISplatEffect>()) splat->ShowSplat(obj->transform().position());
    } else if (name == "Attack") {
        const AttackObject *attack = obj->GetComponent<AttackObject>();
        if (attack && GameManager::instance) GameManager::instance->ApplyDamage(attack->damage);
    }
}

// ---- hits during an attack ----

void CharacterReaction::SubscribeHits() {
    Character *c = character.Get();
    PuppetBehaviour *behaviour = c ? c->puppet.Get() : nullptr;
    if (!behaviour) return;
    // The ids go on as a pair, and UnsubscribeHits takes the newest of each off, so one call there
    // undoes one call here.
    m_hitListeners.push_back(behaviour->onPostHit.AddListener([this](MuscleHit hit) { OnPuppetHit(hit); }));
    m_collisionListeners.push_back(
        behaviour->onPostCollision.AddListener([this](MuscleCollision collision) { OnPuppetCollision(collision); }));
}

void CharacterReaction::UnsubscribeHits() {
    Character *c = character.Get();
    PuppetBehaviour *behaviour = c ? c->puppet.Get() : nullptr;
    if (!m_hitListeners.empty()) {
        if (behaviour) behaviour->onPostHit.RemoveListener(m_hitListeners.back());
        m_hitListeners.pop_back();
    }
    if (!m_collisionListeners.empty()) {
        if (behaviour) behaviour->onPostCollision.RemoveListener(m_collisionListeners.back());
        m_collisionListeners.pop_back();
    }
}

void CharacterReaction::OnPuppetHit(const MuscleHit &hit) {
    // Strictly harder: a hit of exactly 5 lets the attack go on.
    if (hit.force.magnitude() > kHitForceToAbort) AbortReaction();
}

void CharacterReaction::OnPuppetCollision(const MuscleCollision &muscleCollision) {
    const RigidBody *body = muscleCollision.otherBody;
    if (!body) return;
    // Bodies for which OfRoot finds no StuffObject, and colliders without a rigid body, cannot
    // stop the attack however fast they are.
    if (!StuffObject::OfRoot(body->gameObject())) return;
    if (muscleCollision.relativeVelocity.magnitude() > collisionThresold) AbortReaction();
}

// ---- data ----

void CharacterReaction::Describe(TypeInfo<CharacterReaction> &t) {
    t.Field("throwObjects_Low", &CharacterReaction::throwObjects_Low)
        .Field("throwObjectsRage", &CharacterReaction::throwObjectsRage)
        .Field("disappearEffect", &CharacterReaction::disappearEffect)
        .Field("spawnEffect", &CharacterReaction::spawnEffect)
        .Field("rageEffect", &CharacterReaction::rageEffect)
        .Field("collisionThresold", &CharacterReaction::collisionThresold)
        .Field("character", &CharacterReaction::character)
        .Field("characterRenderer", &CharacterReaction::characterRenderer)
        .Field("lookAtPos", &CharacterReaction::lookAtPos)
        .Field("throwObj", &CharacterReaction::throwObj)
        .Field("spawnPoints", &CharacterReaction::spawnPoints)
        .Field("actionTask", &CharacterReaction::actionTask)
        .Message("AnimationMessage", &CharacterReaction::AnimationMessage)
        .Message("ObjectOnTarget", &CharacterReaction::ObjectOnTarget)
        .Method("Dodge", &CharacterReaction::Dodge)
        .Method("Teleport", &CharacterReaction::Teleport)
        .Method("Attack", &CharacterReaction::Attack)
        .Method("Rage", &CharacterReaction::Rage)
        .Method("AbortReaction", &CharacterReaction::AbortReaction)
        .Method("AnimationMessage", &CharacterReaction::AnimationMessage)
        .Check([](const CharacterReaction &self, ValidateContext &ctx) {
            if (self.throwObjects_Low.size() < 2)
                ctx.Fault("throwObjects_Low", "needs at least 2 attack projectiles: entry 0 for the first stage, "
                                              "entry 1 from the second on");
            CheckProjectiles(self.throwObjects_Low, "throwObjects_Low", true, ctx);
            if (self.throwObjectsRage.empty()) ctx.Fault("throwObjectsRage", "needs at least one rage projectile");
            CheckProjectiles(self.throwObjectsRage, "throwObjectsRage", false, ctx);
            CheckEffects(self.disappearEffect, "disappearEffect", "left where the dummy vanishes", ctx);
            CheckEffects(self.spawnEffect, "spawnEffect", "shown where the dummy reappears", ctx);
            if (self.gameObject().isPrototype()) return;
            const Scene &scene = self.scene();
            if (!SceneWalk::HasTag(scene, "Respawn", SceneFilter{.destroyed = true}))
                ctx.Fault("spawnPoints", "the teleport needs destinations: objects tagged \"Respawn\"");
            for (const char *hand : {"SpawnHandR", "SpawnHandL"})
                if (!SceneWalk::HasName(scene, hand, SceneFilter{.destroyed = true}))
                    ctx.Fault("", std::string("the scene needs the hand anchor \"") + hand + "\" that projectiles are held at");
        });
}

ARENA_DESCRIBED(CharacterReaction)

}  // namespace arena
