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
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace arena {

DamageNumbers *DamageNumbers::instance = nullptr;

void DamageNumbers::Start() {
    if (!instance) instance = this;
    Listen();
    // The whole shelf at once, put away: the first hits of a stage then make no objects mid-play.
    while (static_cast<int>(m_shelf.size()) < kShelf && MakeNumber()) {}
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
    for (int i = 0; i < static_cast<int>(m_shelf.size()); ++i) {
        Shown &shown = m_shelf[static_cast<size_t>(i)];
        if (shown.age < 0.0f) continue;
        shown.age += Time::unscaledDeltaTime;
        const float t = std::min(1.0f, shown.age / kLife);
        if (RectTransform *rect = shown.rect.Get())
            rect->anchoredPosition = shown.from + Vector2(0.0f, kRise * Evaluate(Ease::OutCubic, t));
        if (CanvasGroup *group = shown.group.Get()) group->alpha = 1.0f - Evaluate(Ease::InQuad, t);
        if (t >= 1.0f) PutAway(i);
    }
    if (m_pending <= 0.0f) return;
    m_gathered += Time::unscaledDeltaTime;
    if (m_gathered < kGather) return;
    Spawn(m_pending, m_pendingAt);
    m_pending = 0.0f;
}

int DamageNumbers::TakeNumber() {
    for (int i = 0; i < static_cast<int>(m_shelf.size()); ++i)
        if (SceneObject *o = m_shelf[static_cast<size_t>(i)].object.Get(); o && !o->activeSelf()) return i;
    if (static_cast<int>(m_shelf.size()) < kShelf && MakeNumber()) return static_cast<int>(m_shelf.size()) - 1;
    // All out: the one shown longest ago starts over here.
    for (int tries = 0; tries < kShelf; ++tries) {
        const int i = m_oldest;
        m_oldest = (m_oldest + 1) % kShelf;
        if (m_shelf[static_cast<size_t>(i)].object.Get()) return i;
    }
    return -1;
}


bool DamageNumbers::MakeNumber() {
    Transform *parent = panel.Get();
    if (!numberPrefab || !parent) return false;
    SceneObject &number = scene().Instantiate(numberPrefab, parent);
    number.SetActive(false);
    Shown shown;
    shown.object = number;
    for (Text *text : number.GetComponentsInChildren<Text>(true)) shown.texts.emplace_back(*text);
    shown.rect = number.GetComponent<RectTransform>();
    shown.group = number.GetComponent<CanvasGroup>();
    m_shelf.push_back(std::move(shown));
    return true;
}

void DamageNumbers::PutAway(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_shelf.size())) return;
    Shown &shown = m_shelf[static_cast<size_t>(slot)];
    shown.age = -1.0f;
    if (SceneObject *o = shown.object.Get()) o->SetActive(false);
}

void DamageNumbers::Spawn(float amount, const Vector3 &at) {
    Camera *camera = Camera::main(scene());
    if (!numberPrefab || !panel.Get() || !camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(at);
    if (screen.z <= 0.0f) return;  // behind the camera
    const int slot = TakeNumber();
    if (slot < 0) return;
    Shown &shown = m_shelf[static_cast<size_t>(slot)];
    SceneObject &number = *shown.object.Get();
    number.SetActive(false);  // so it starts over, with its rise, wherever it was
    if (RectTransform *rect = shown.rect.Get()) rect->anchoredPosition = Vector2::zero;
    if (CanvasGroup *group = shown.group.Get()) group->alpha = 1.0f;
    UIMoveCurrency::PlaceAt(number.transform(), {screen.x, screen.y, 0.0f});
    number.SetActive(true);
    // Whole points read best; a graze under one still shows as 1.
    const int value = std::max(1, static_cast<int>(std::lround(amount)));
    char label[16];
    std::snprintf(label, sizeof label, "-%d", value);
    for (const Ref<Text> &text : shown.texts)
        if (Text *t = text.Get()) t->text = label;
    ++m_shown;
    RectTransform *rect = shown.rect.Get();
    if (!rect) {
        PutAway(slot);  // not a UI object: nowhere to rise
        return;
    }
    // Risen and faded by Update on real time: a tween per number would cost its closures on every hit.
    shown.from = rect->anchoredPosition;
    shown.age = 0.0f;
}

void DamageNumbers::Describe(TypeInfo<DamageNumbers> &t) {
    t.Field("numberPrefab", &DamageNumbers::numberPrefab).Field("panel", &DamageNumbers::panel);
}

ARENA_DESCRIBED(DamageNumbers)

}  // namespace arena
