#include "game/DamageNumbers.h"

#include "dummy/Character.h"
#include "game/GameSettings.h"
#include "game/UIMoveCurrency.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/MuscleHit.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace arena {

DamageNumbers *DamageNumbers::instance = nullptr;

void DamageNumbers::Start() {
    if (!instance) instance = this;
    Listen();
}

void DamageNumbers::Listen() {
    // The dummy may start after us; until it has, each frame asks again.
    if (m_puppet) return;
    const Character *dummy = Character::instance;
    PuppetBehaviour *behaviour = dummy ? dummy->puppet.Get() : nullptr;
    if (!behaviour) return;
    m_puppet = behaviour;
    m_hitListener = behaviour->onPostHit.AddListener([this](MuscleHit hit) { Remember(hit.position); });
    m_contactListener = behaviour->onPostCollision.AddListener([this](MuscleCollision c) {
        if (c.collision && !c.collision->contacts.empty()) Remember(c.collision->contacts.front().point);
    });
}

void DamageNumbers::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (PuppetBehaviour *behaviour = m_puppet.Get()) {
        behaviour->onPostHit.RemoveListener(m_hitListener);
        behaviour->onPostCollision.RemoveListener(m_contactListener);
    }
}

void DamageNumbers::Remember(const Vector3 &point) {
    m_lastPoint = point;
    m_lastPointTime = Time::timeAsDouble;
}

void DamageNumbers::Report(float amount) {
    if (!(amount > 0.0f) || !GameSettings::On(GameSettings::Key::DamageNumbers)) return;
    if (m_pending <= 0.0f) {
        m_gathered = 0.0f;
        Vector3 at = m_lastPoint;
        if (Time::timeAsDouble - m_lastPointTime > kRecent) {
            const Character *dummy = Character::instance;
            const Puppet *puppet = dummy ? dummy->puppetController() : nullptr;
            const RigidBody *hips = puppet && puppet->muscleCount() > 0 ? puppet->muscles[0].rigidbody.Get() : nullptr;
            at = hips ? hips->transform().position() : (dummy ? dummy->transform().position() : Vector3::zero);
        }
        m_pendingAt = at;
    }
    m_pending += amount;
}

void DamageNumbers::Update() {
    Listen();
    if (m_pending <= 0.0f) return;
    m_gathered += Time::unscaledDeltaTime;
    if (m_gathered < kGather) return;
    Spawn(m_pending, m_pendingAt);
    m_pending = 0.0f;
}

void DamageNumbers::Spawn(float amount, const Vector3 &at) {
    Transform *parent = panel.Get();
    Camera *camera = Camera::main(scene());
    if (!numberPrefab || !parent || !camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(at);
    if (screen.z <= 0.0f) return;  // behind the camera
    SceneObject &number = scene().Instantiate(numberPrefab, parent);
    UIMoveCurrency::PlaceAt(number.transform(), {screen.x, screen.y, 0.0f});
    // Whole points read best; a graze under one still shows as 1.
    const int shown = std::max(1, static_cast<int>(std::lround(amount)));
    for (Text *text : number.GetComponentsInChildren<Text>()) text->text = "-" + std::to_string(shown);
    ++m_shown;
    if (RectTransform *rect = number.GetComponent<RectTransform>()) {
        const Vector2 from = rect->anchoredPosition;
        Tweens::To(*rect, [rect] { return rect->anchoredPosition; }, [rect](Vector2 p) { rect->anchoredPosition = p; },
                   Vector2(from.x, from.y + kRise), kLife)
            .SetEase(Ease::OutCubic);
    }
    Ref<SceneObject> handle(&number);
    Scene *owner = &scene();
    if (CanvasGroup *group = number.GetComponent<CanvasGroup>()) {
        Tweens::To(*group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, kLife)
            .SetEase(Ease::InQuad)
            .OnComplete([owner, handle] {
                if (SceneObject *o = handle.Get()) owner->Destroy(*o);
            });
    } else {
        scene().Destroy(number, kLife);
    }
}

void DamageNumbers::Describe(TypeInfo<DamageNumbers> &t) {
    t.Field("numberPrefab", &DamageNumbers::numberPrefab).Field("panel", &DamageNumbers::panel);
}

ARENA_DESCRIBED(DamageNumbers)

}  // namespace arena
