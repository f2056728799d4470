#include "dummy/RageBehaviour.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "game/UISplatEffect.h"
#include "impact/SceneLookups.h"
#include "interaction/MoveObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/math/Quaternion.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"

namespace arena {

namespace {

constexpr float kThrowSpeed = 11.0f;  // m/s toward where the camera was at the throw
constexpr int kRageLayer = 4;
constexpr float kHudGraceSeconds = 0.25f;  // a rage not playing this long gives the HUD back

}  // namespace

void RageBehaviour::Start() {
    character = FindSceneCharacter(scene());
    // The puppet lives in the dummy's template, which scenes without a rage use too, so the
    // regain-balance event is joined here. The dummy controller joined it earlier (it starts first,
    // sitting higher in the scene), so its reset of the action layers comes before a waiting rage plays.
    if (Character *c = character.Get())
        if (PuppetBehaviour *behaviour = c->puppet.Get()) {
            // Remembered separately from the character, so OnDestroy takes the listener off the
            // same behaviour that Start added it to.
            m_balanceSource = behaviour;
            m_regainListener = behaviour->onRegainBalance.AddListener([this] { OnRegainBalance(); });
        }
}

void RageBehaviour::OnDestroy() {
    if (PuppetBehaviour *behaviour = m_balanceSource.Get()) behaviour->onRegainBalance.RemoveListener(m_regainListener);
}

bool RageBehaviour::RageAnimationPlaying() const {
    const Character *c = character.Get();
    const Animator *a = c ? c->animator.Get() : nullptr;
    if (!a || kRageLayer >= a->layerCount()) return false;
    return a->GetCurrentStateInfo(kRageLayer).IsName("RageBegin") || a->GetNextStateInfo(kRageLayer).IsName("RageBegin");
}

void RageBehaviour::GiveHudBack() {
    m_hidHud = false;
    m_stalledSeconds = 0.0f;
    if (GameManager *game = GameManager::instance; game && game->state == GameState::play) game->ShowHideGUI(true);
}

void RageBehaviour::Update() {
    if (!m_hidHud) return;
    // The rage hid the HUD. Knocked over mid-rage, the dummy waits to stand before it rages again,
    // and a player who keeps hitting it would never see the HUD again: it comes back as soon as the
    // rage stops playing, and goes again when the rage really starts over.
    const Character *c = character.Get();
    const bool playing = isRaged && c && c->PuppetState() == PuppetBehaviour::State::Normal &&
                         RageAnimationPlaying();
    if (playing) {
        m_stalledSeconds = 0.0f;
        return;
    }
    m_stalledSeconds += Time::deltaTime;
    if (m_stalledSeconds >= kHudGraceSeconds || !isRaged) GiveHudBack();
}

void RageBehaviour::OnDisable() {
    if (m_hidHud) GiveHudBack();
}

void RageBehaviour::RageInit() {
    isRaged = true;
    OnRageBegin.Invoke();
    Character *c = character.Get();
    if (!c) return;
    c->pointToTarget = false;
    if (c->PuppetState() != PuppetBehaviour::State::Normal) return;
    if (GameManager *game = GameManager::instance) {
        game->ShowHideGUI(false);
        m_hidHud = true;
        m_stalledSeconds = 0.0f;
    }
    c->canWalk = false;
    if (Puppet *puppet = c->puppetController()) puppet->mode = Puppet::Mode::Kinematic;
    Transform *model = c->CharacterModel.Get();
    if (const Camera *camera = Camera::main(scene()); model && camera) {
        const Vector3 eye = camera->transform().position();
        lookAtPos = Vector3(eye.x, model->position().y, eye.z);
        model->LookAt(lookAtPos);
    }
    if (Animator *a = c->animator.Get()) a->Play("RageBegin", kRageLayer);
}

void RageBehaviour::OnRegainBalance() {
    if (isRaged) RageInit();
}

void RageBehaviour::AnimationMessage(const std::string &msg) {
    Character *c = character.Get();
    Transform *model = c ? c->CharacterModel.Get() : nullptr;
    if (msg == "ThrowFinish") {
        isRaged = false;
        m_hidHud = false;  // the scene's finish listeners show it
        if (c) {
            if (Puppet *puppet = c->puppetController()) puppet->mode = Puppet::Mode::Active;
            c->canWalk = true;
        }
        OnRageFinish.Invoke();
    } else if (msg == "RageMoment") {
        if (model && rageEffect) scene().Instantiate(rageEffect, model->position(), Quaternion::Euler(90.0f, 0.0f, 0.0f));
    } else if (msg == "SpawnHandR") {
        SceneObject *hand = scene().Find("SpawnHandR");
        if (!hand || throwObjects.empty()) return;
        const Template &picked = throwObjects[Random::Range(0, static_cast<int>(throwObjects.size()))];
        if (!picked) return;
        SceneObject &copy = scene().Instantiate(picked, hand->transform().position(), Quaternion::identity);
        throwObj = copy;
        copy.transform().SetParent(&hand->transform(), true);
        if (MoveObject *mover = copy.GetComponent<MoveObject>()) mover->objMsg = &gameObject();
    } else if (msg == "ThrowHandR") {
        SceneObject *held = throwObj.Get();
        if (!held || held->destroyPending()) return;
        held->transform().SetParent(nullptr, true);
        Camera *camera = Camera::main(scene());
        if (MoveObject *mover = held->GetComponent<MoveObject>(); mover && camera)
            mover->MoveToTarget(camera->transform().position(), kThrowSpeed);
    }
}

void RageBehaviour::ObjectOnTarget(SceneObject *obj) {
    if (!obj) return;
    if (UISplatEffect *splat = scene().FindObjectOfType<UISplatEffect>()) splat->ShowSplat(obj->transform().position());
}

void RageBehaviour::Describe(TypeInfo<RageBehaviour> &t) {
    t.Field("isRaged", &RageBehaviour::isRaged)
        .Field("throwObjects", &RageBehaviour::throwObjects)
        .Field("rageEffect", &RageBehaviour::rageEffect)
        .Field("OnRageBegin", &RageBehaviour::OnRageBegin)
        .Field("OnRageFinish", &RageBehaviour::OnRageFinish)
        .Field("character", &RageBehaviour::character)
        .Field("lookAtPos", &RageBehaviour::lookAtPos)
        .Field("throwObj", &RageBehaviour::throwObj)
        .Message("AnimationMessage", &RageBehaviour::AnimationMessage)
        .Message("ObjectOnTarget", &RageBehaviour::ObjectOnTarget)
        .Method("RageInit", &RageBehaviour::RageInit)
        .Method("OnRegainBalance", &RageBehaviour::OnRegainBalance)
        .Method("AnimationMessage", &RageBehaviour::AnimationMessage)
        .Check([](const RageBehaviour &self, ValidateContext &ctx) {
            // Reported when the data is checked, because at run time an empty list or an empty
            // template just makes SpawnHandR return without a projectile.
            if (self.throwObjects.empty()) ctx.Fault("throwObjects", "needs at least one projectile template");
            for (size_t i = 0; i < self.throwObjects.size(); ++i) {
                const std::string place = "throwObjects[" + std::to_string(i) + "]";
                const SceneObject *prototype = self.throwObjects[i].prototype();
                if (!prototype) ctx.Fault(place, "names no template");
                else if (!prototype->GetComponent<MoveObject>())
                    ctx.Fault(place, "template \"" + self.throwObjects[i].name +
                                         "\" needs a MoveObject on its root to fly at the camera");
            }
        });
}

ARENA_DESCRIBED(RageBehaviour)

}  // namespace arena
