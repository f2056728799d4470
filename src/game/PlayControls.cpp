#include "game/PlayControls.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"

namespace arena {

namespace {

// Slow motion and the keys belong to a stage being played (a pause keeps slow motion for the way back).
bool StageRunning() {
    const GameManager *game = GameManager::instance;
    return game && (game->state == GameState::play || game->state == GameState::pause);
}

}  // namespace

void PlayControls::SetSlowMotion(bool on) {
    m_slow = on;
    scene().SetTimeScale(on ? kSlowScale : 1.0f);
    // The sounds slow down with the world they come from; the music keeps its own pace.
    AudioMix::effectsPitch = on ? kSlowScale : 1.0f;
    if (SceneObject *lit = slowMotionOn.Get()) lit->SetActive(on);
}

void PlayControls::ToggleSlowMotion() {
    if (!m_slow && !StageRunning()) return;
    SetSlowMotion(!m_slow);
}

void PlayControls::ClearAll() {
    StuffHandler *router = StuffHandler::instance;
    if (!router) return;
    router->DestroyStuffObjects();
    // The sweep also takes a self-managed item's own object (a gun in hand); selecting it again brings
    // that back. Others have nothing to bring back, and selecting them again would repeat their tutorial.
    if (const SceneObject *proto = router->currentStuffObject.prototype())
        if (const StuffObject *item = proto->GetComponent<StuffObject>(); item && item->SelfManaged)
            router->ChangeStuffObject(router->currentStuffObject);
}

void PlayControls::StandUp() {
    Character *dummy = Character::instance;
    if (!dummy) return;
    Puppet *puppet = dummy->puppetController();
    Transform *model = dummy->CharacterModel.Get();
    if (!puppet || !model || puppet->muscleCount() == 0 || !puppet->muscles[0].rigidbody) return;
    const Vector3 hips = puppet->muscles[0].rigidbody->transform().position();
    puppet->MoveTargetRoot(Vector3(hips.x, model->position().y, hips.z),
                           Quaternion::Euler(0.0f, model->eulerAngles().y, 0.0f));
    if (PuppetBehaviour *behaviour = dummy->puppet.Get()) behaviour->SetState(PuppetBehaviour::State::Normal);
    // A kinematic step lays every body exactly on its bone, at rest; the next frame lets physics have them.
    puppet->mode = Puppet::Mode::Kinematic;
    m_posing = true;
    StopAllRoutines();
    StartRoutine(ReleasePose());
}

void PlayControls::EndPose() {
    if (!m_posing) return;
    m_posing = false;
    if (Character *dummy = Character::instance)
        if (Puppet *puppet = dummy->puppetController()) {
            puppet->mode = Puppet::Mode::Active;
            for (const Muscle &m : puppet->muscles)
                if (RigidBody *body = m.rigidbody.Get()) {
                    body->SetVelocity(Vector3::zero);
                    body->SetAngularVelocity(Vector3::zero);
                }
        }
}

Routine PlayControls::ReleasePose() {
    co_await NextFrame();
    co_await NextFrame();
    EndPose();
}

void PlayControls::Update() {
    const bool running = StageRunning();
    if (m_slow && !running) SetSlowMotion(false);
    const GameManager *game = GameManager::instance;
    if (!game || game->state != GameState::play) return;
    if (Input::GetKeyDown(KeyCode::T)) ToggleSlowMotion();
    if (Input::GetKeyDown(KeyCode::C)) ClearAll();
    if (Input::GetKeyDown(KeyCode::U)) StandUp();
}

void PlayControls::OnDisable() {
    if (m_slow) SetSlowMotion(false);
    EndPose();  // its routine stops with us; the dummy must not stay a statue
}

void PlayControls::Describe(TypeInfo<PlayControls> &t) {
    t.Field("slowMotionOn", &PlayControls::slowMotionOn)
        .Method("ToggleSlowMotion", &PlayControls::ToggleSlowMotion)
        .Method("SetSlowMotion", &PlayControls::SetSlowMotion)
        .Method("ClearAll", &PlayControls::ClearAll)
        .Method("StandUp", &PlayControls::StandUp);
}

ARENA_DESCRIBED(PlayControls)

}  // namespace arena
