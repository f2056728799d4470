#include "dummy/Character.h"

#include "dummy/ActionManager.h"
#include "dummy/Timer.h"
#include "game/DamageNumbers.h"
#include "game/GameManager.h"
#include "game/GameQueries.h"
#include "game/HealthText.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <functional>

namespace arena {

Character *Character::instance = nullptr;

namespace {

constexpr int kGroundLayer = 11;
constexpr float kWalkLine = 0.01f;    // z at or below which the dummy stands at its place
constexpr float kHurryLine = 1.0f;    // further back than this it walks faster
constexpr float kHurryFactor = 1.62f;

}  // namespace

Puppet *Character::puppetController() const {
    PuppetBehaviour *behaviour = puppet.Get();
    if (!behaviour) return nullptr;
    if (Puppet *p = behaviour->puppet.Get()) return p;
    return behaviour->gameObject().GetComponentInParent<Puppet>();
}

PuppetBehaviour::State Character::PuppetState() const {
    const PuppetBehaviour *behaviour = puppet.Get();
    return behaviour ? behaviour->state : PuppetBehaviour::State::Normal;
}

void Character::Start() {
    if (!instance) instance = this;
    if (SceneObject *target = scene().Find("TargetPos")) targetPoint = &target->transform();
    puppet = gameObject().GetComponentInChildren<PuppetBehaviour>();
    if (Transform *model = CharacterModel.Get()) {
        rb = model->gameObject().GetComponent<RigidBody>();
        animator = model->gameObject().GetComponent<Animator>();
    }
    musclesBroadcaster.clear();
    for (MuscleHitRelay *relay : scene().FindObjectsOfType<MuscleHitRelay>()) musclesBroadcaster.emplace_back(relay);
    // The bar sits in a HUD panel that is hidden until a stage starts.
    if (SceneObject *bar = SceneWalk::FindByName(scene(), "HorizontalRoundSmooth - dummy")) {
        healthBar = bar->GetComponent<ProgressBarWidget>();
        if (Transform *label = bar->transform().Find("TextHealth")) healthLabel = label->gameObject().GetComponent<Text>();
    }
    // The puppet comes from the dummy's template, used in scenes without a dummy controller too, so
    // its balance events are joined here rather than bound in that file.
    if (PuppetBehaviour *behaviour = puppet.Get()) {
        m_loseBalance = behaviour->onLoseBalance.AddListener([this] { PuppetBalance(false); });
        m_regainBalance = behaviour->onRegainBalance.AddListener([this] { PuppetBalance(true); });
    }
    StartRoutine(AnchorUpdateRoutine());

    modelBonesDict.clear();
    if (Transform *model = CharacterModel.Get()) {
        SceneWalk::VisitBelow(*model, SceneFilter{}, [&](SceneObject &bone) {
            modelBonesDict.try_emplace(bone.name, &bone.transform());
            return true;
        });
    }
    if (Timer *timer = reactionTimer.Get()) timer->StartTimer();
    if (const GameManager *game = GameManager::instance) ReserveReactionRoom(*game);
}

void Character::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (PuppetBehaviour *behaviour = puppet.Get()) {
        behaviour->onLoseBalance.RemoveListener(m_loseBalance);
        behaviour->onRegainBalance.RemoveListener(m_regainBalance);
    }
}

Routine Character::AnchorUpdateRoutine() {
    // Re-anchors the joints to the animated pose once, after the skeleton has settled.
    if (Puppet *p = puppetController()) p->updateJointAnchors = true;
    co_await Wait(0.2f);
    // Looked up afresh, since the puppet may have gone during the wait.
    if (Puppet *p = puppetController()) p->updateJointAnchors = false;
}

// ---- health ----

void Character::SetHealth(float value) {
    // Every weapon's hit comes through here (most set the health straight), so the floating numbers
    // are told here of what the dummy lost, not only of damage applied through ApplyDamage.
    if (const float lost = _health - value; lost > 0.0f)
        if (DamageNumbers *numbers = DamageNumbers::instance) numbers->Report(lost);
    _health = value;
    // Free play: the dummy takes every hit and is whole again instead of dying.
    if (const GameManager *game = GameManager::instance; value <= 0.0f && game && game->sandbox &&
                                                         game->currentStage >= 0 &&
                                                         game->currentStage < static_cast<int>(game->stages.size()))
        _health = value = game->stages[game->currentStage].dummy_health;
    if (value <= 0.0f) {
        _health = 0.0f;
        Dead();
    }
    if (ProgressBarWidget *bar = healthBar.Get()) {
        float full = 0.0f;
        if (const GameManager *game = GameManager::instance;
            game && game->currentStage >= 0 && game->currentStage < static_cast<int>(game->stages.size()))
            full = game->stages[game->currentStage].dummy_health;
        bar->SetFraction(full > 0.0f ? _health / full : 0.0f, true);
    }
    if (Text *label = healthLabel.Get()) label->text = HealthText(_health);
}

void Character::ApplyDamage(float damage) {
    const bool grabbed = GameQueries::IsGrabEnabled();
    if (PuppetState() != PuppetBehaviour::State::Normal && !grabbed) return;
    SetHealth(_health - damage);
}

void Character::Dead() {
    if (Puppet *p = puppetController()) p->Kill();
    if (GameManager *game = GameManager::instance; game && game->state != GameState::success) game->GameSuccess();
}

// ---- movement ----

void Character::SlideOnHit(Vector3 hitPos, Vector3 hitDirection, float xMlp, float zMlp) {
    if (PuppetState() != PuppetBehaviour::State::Normal) return;
    RigidBody *body = rb.Get();
    if (!body) return;
    const Vector3 at = body->transform().position();
    float s = hitDirection.x;
    if (at.x > 3.55f) s = -3.5f * xMlp;
    else if (at.x < -3.55f) s = 3.5f * xMlp;
    else if (at.x > -3.55f && at.x < 3.55f) {
        if (hitPos.x > at.x) s = -3.2f * xMlp;
        else if (hitPos.x < at.x) s = 3.2f * xMlp;
    }
    const float d = at.z < -1.8f ? -5.0f : zMlp;
    body->AddForce(Vector3(s, hitDirection.y, d), ForceMode::VelocityChange);
}

void Character::SlidePuppetOnGetUp(float force) {
    RigidBody *body = rb.Get();
    if (!body) return;
    // Clearing the old velocity makes the slide the same however the body was moving. It heads for
    // x = 0: at x = 2 a force of 3 gives -3; at exactly 0 it goes the positive way.
    body->SetVelocity(Vector3::zero);
    const float x = body->transform().position().x;
    body->AddForce(Vector3(x > 0.0f ? -force : force, 0.0f, 0.0f), ForceMode::VelocityChange);
}

void Character::PuppetBalance(bool balanced) {
    isBalanced = balanced;
    StopAllAnimations();
    // A clip cut off above may never send the AnimationEnd that gives walking back, so the hold is
    // released here.
    canWalk = true;
    if (balanced) {
        StartRoutine(AnchorUpdateRoutine());
        if (Timer *timer = reactionTimer.Get()) timer->ResumeTimer();
    } else {
        // The aborted reaction's end restarts the timer (ReactionFinish), so it is held after the
        // stop: a dummy lying on the ground must not pick its next reaction.
        if (ActionManager *manager = actionManager.Get()) manager->StopTaskSequence();
        if (Timer *timer = reactionTimer.Get()) timer->PauseTimer();
    }
}

void Character::StopAllAnimations() {
    if (Animator *a = animator.Get())
        for (int layer = 1; layer <= 4; ++layer)
            if (layer < a->layerCount()) a->Play(Animator::kEmptyState, layer);
}

// ---- reactions ----

void Character::CheckStage() {
    ActionManager *manager = actionManager.Get();
    const GameManager *game = GameManager::instance;
    if (!manager || manager->inExecution || !game || game->sandbox) return;
    if (game->currentStage < 0 || game->currentStage >= static_cast<int>(game->stages.size())) return;
    const std::vector<TaskList> &reactions = game->stages[game->currentStage].reactions;
    if (reactions.empty()) return;  // the scene check refuses such a stage; nothing to start here
    const TaskList &picked = reactions[Random::Range(0, static_cast<int>(reactions.size()))];
    if (picked.taskList.empty()) return;
    ReserveReactionRoom(*game);
    manager->taskList = picked.taskList;
    manager->StartTaskSequence();
}

void Character::ReserveReactionRoom(const GameManager &game) {
    ActionManager *manager = actionManager.Get();
    if (!manager) return;
    // Copied into the same list each time a reaction starts: sized once for the longest, it never grows.
    size_t longest = 0;
    for (const auto &stage : game.stages)
        for (const TaskList &reaction : stage.reactions) longest = std::max(longest, reaction.taskList.size());
    if (manager->taskList.capacity() < longest) manager->taskList.reserve(longest);
}

// Starts the list the manager already holds, where CheckStage picks a new one first.
void Character::Reaction() {
    if (ActionManager *manager = actionManager.Get(); manager && !manager->taskList.empty()) manager->StartTaskSequence();
}

void Character::ReactionFinish() {
    if (PuppetState() == PuppetBehaviour::State::Normal) canWalk = true;
    if (Timer *timer = reactionTimer.Get()) timer->StartTimer();
}

void Character::PlaySpellAnimation() {
    canWalk = false;
    if (Animator *a = animator.Get()) {
        // Walk leaves this flag alone while canWalk is false, so it is cleared here; otherwise the
        // walk cycle would go on with the dummy standing still.
        a->SetBool("Walk", false);
        if (!emoteAnim.empty()) a->Play(emoteAnim, emoteLayer);
    }
}

void Character::AnimationEnd() { canWalk = true; }

void Character::OnAnimationMessage(const std::string &msg) {
    if (msg == "AnimationEnd") AnimationEnd();
}

MuscleHitRelay *Character::GetNearMuscle(Vector3 pos, float distThreshold) const {
    MuscleHitRelay *nearest = nullptr;
    for (const Ref<MuscleHitRelay> &ref : musclesBroadcaster) {
        MuscleHitRelay *relay = ref.Get();
        if (!relay) continue;
        const float d = Vector3::Distance(relay->transform().position(), pos);
        // The threshold shrinks to the best distance so far: with 0.5 and relays at 0.4, 0.2 and
        // 0.3, the first two are taken in turn and the third refused.
        if (d < distThreshold) {
            distThreshold = d;
            nearest = relay;
        }
    }
    return nearest;
}

void Character::AddRagePoints(float ragePoints) {
    if (const GameManager *game = GameManager::instance; game && game->sandbox) return;  // rage is a counter-attack
    RageLevel = std::min(RageLevel + ragePoints, maxRageLevel);
}

// ---- each frame ----

void Character::Update() {
    DevelopmentKeys();
    PointerTargeting();
    if (RageLevel > 0.0f) RageLevel = std::max(0.0f, RageLevel - Time::deltaTime);
    if (const ActionManager *manager = actionManager.Get(); manager && manager->inExecution) return;
    const PuppetBehaviour::State state = PuppetState();
    if (state == PuppetBehaviour::State::GetUp) {
        if (Animator *a = animator.Get()) a->SetBool("Walk", false);
        return;
    }
    if (state == PuppetBehaviour::State::Unpinned) return;
    Walk();
}

void Character::DevelopmentKeys() {
    // A player's stray key must not kick the dummy about: these are for the developer mode only.
    if (const GameManager *game = GameManager::instance; !game || !game->testMode) return;
    auto kick = [&](float x) {
        if (Animator *a = animator.Get()) a->Play("Slide", 2);
        if (RigidBody *body = rb.Get()) {
            body->SetVelocity(Vector3::zero);
            body->AddForce(Vector3(x, 0.0f, 0.0f), ForceMode::VelocityChange);
        }
    };
    if (Input::GetKeyDown(KeyCode::A)) kick(-5.0f);
    if (Input::GetKeyDown(KeyCode::D)) kick(5.0f);
    if (Input::GetKeyDown(KeyCode::R))
        if (Puppet *p = puppetController()) p->Teleport(Vector3::zero, Quaternion::identity, true);
}

void Character::PointerTargeting() {
    if (!pointToTarget || !Input::GetButton("Fire1")) return;
    Camera *camera = Camera::main(scene());
    Transform *target = targetPoint.Get();
    if (!camera || !target) return;
    const Vector3 pointer = Input::mousePosition();
    RaycastHit hit;
    if (!PhysicsWorld::Of(scene()).Raycast(camera->ScreenPointToRay(Vector2(pointer.x, pointer.y)), hit,
                                          Mathf::Infinity, pointerLayerMask))
        return;
    // Only the first hit counts: an object on the masked layers that lies in front of the ground
    // blocks the pointer. The target is kept at height 0.
    if (hit.transform && hit.transform->gameObject().layer == kGroundLayer)
        target->SetPosition(Vector3(hit.point.x, 0.0f, hit.point.z));
}

void Character::Walk() {
    Transform *model = CharacterModel.Get();
    Transform *target = targetPoint.Get();
    if (!model || !target) return;
    Animator *a = animator.Get();
    // Without canWalk neither branch runs, and the Walk flag and marker stay as they were.
    // TargetPos must lie at z 0.01 or less, since only passing that line ends the walk.
    if (model->position().z > kWalkLine && canWalk) {
        if (a) a->SetBool("Walk", true);
        // With walkSpeed 1 the dummy does 1.62 units per second beyond z = 1 and 1 after that; a
        // frame of 0.02 s moves it 0.0324 or 0.02.
        const float speed = model->position().z > kHurryLine ? walkSpeed * kHurryFactor : walkSpeed;
        model->SetPosition(Vector3::MoveTowards(model->position(), target->position(), speed * Time::deltaTime));
        const Vector3 goal = target->position();
        // The goal is taken at the model's own height and the rotation then cut down to its
        // heading, so the dummy does not lean.
        model->LookAt(Vector3(goal.x, model->position().y, goal.z));
        model->SetRotation(Quaternion::Euler(0.0f, model->eulerAngles().y, 0.0f));
        SetMarkerVisible(true);
    }
    // Not an else: the position is read again after the step, so the dummy turns to its resting
    // heading in the very frame it arrives.
    if (model->position().z <= kWalkLine && canWalk) {
        model->SetRotation(Quaternion::Euler(0.0f, targetAngleY, 0.0f));
        if (a) a->SetBool("Walk", false);
        SetMarkerVisible(false);
    }
}

void Character::SetMarkerVisible(bool visible) {
    Transform *target = targetPoint.Get();
    if (!target || target->childCount() == 0) return;
    // Only the renderer is switched, so the marker object itself stays in place as the first
    // child.
    if (MeshRenderer *marker = target->GetChild(0)->gameObject().GetComponent<MeshRenderer>()) marker->SetEnabled(visible);
}

void Character::Describe(TypeInfo<Character> &t) {
    t.Field("CharacterModel", &Character::CharacterModel)
        .Field("walkSpeed", &Character::walkSpeed)
        .Field("canWalk", &Character::canWalk)
        .Field("healthLabel", &Character::healthLabel)
        .Field("_health", &Character::_health)
        .Field("healthBar", &Character::healthBar)
        .Field("pointToTarget", &Character::pointToTarget)
        .Field("pointerLayerMask", &Character::pointerLayerMask)
        .Field("emoteAnim", &Character::emoteAnim)
        .Field("emoteLayer", &Character::emoteLayer)
        .Field("targetPoint", &Character::targetPoint)
        .Field("actionManager", &Character::actionManager)
        .Field("reactionTimer", &Character::reactionTimer)
        .Field("targetAngleY", &Character::targetAngleY)
        .Field("RageLevel", &Character::RageLevel)
        .Field("maxRageLevel", &Character::maxRageLevel)
        .Field("isBalanced", &Character::isBalanced)
        .Method("SetHealth", &Character::SetHealth)
        .Method("ApplyDamage", &Character::ApplyDamage)
        .Method("Dead", &Character::Dead)
        .Method("SlideOnHit", &Character::SlideOnHit)
        .Method("SlidePuppetOnGetUp", &Character::SlidePuppetOnGetUp)
        .Method("PuppetBalance", &Character::PuppetBalance)
        .Method("PuppetLostBalance", &Character::PuppetLostBalance)
        .Method("PuppetRegainedBalance", &Character::PuppetRegainedBalance)
        .Method("StopAllAnimations", &Character::StopAllAnimations)
        .Method("CheckStage", &Character::CheckStage)
        .Method("Reaction", &Character::Reaction)
        .Method("ReactionFinish", &Character::ReactionFinish)
        .Method("PlaySpellAnimation", &Character::PlaySpellAnimation)
        .Method("AnimationEnd", &Character::AnimationEnd)
        .Method("AddRagePoints", &Character::AddRagePoints)
        .Message("AnimationMessage", &Character::OnAnimationMessage)
        .Check([](const Character &self, ValidateContext &ctx) {
            if (!self.CharacterModel) ctx.Fault("CharacterModel", "the dummy needs its animated model");
            if (!self.actionManager) ctx.Fault("actionManager", "the dummy's reactions need an ActionManager");
            if (!self.reactionTimer) ctx.Fault("reactionTimer", "the dummy's reactions need a Timer to pace them");
            // Prototypes of templates are checked too; only a dummy placed in a scene walks to a target.
            if (!self.gameObject().isPrototype() && !SceneWalk::HasName(self.scene(), "TargetPos", SceneFilter{.destroyed = true}))
                ctx.Fault("", "the scene needs an object \"TargetPos\": the place the dummy walks back to");
        });
}

ARENA_DESCRIBED(Character)

}  // namespace arena
