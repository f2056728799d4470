#include "items/firearms/PooledRigidbodyHit.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/SceneLookups.h"
#include "items/firearms/HitRigidbodyPool.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

namespace arena {

void PooledRigidbodyHit::Update() {
    if (!isHit) return;
    hitDelay -= Time::deltaTime;
    if (hitDelay <= 0.0f) Strike();
}

void PooledRigidbodyHit::Strike() {
    isHit = false;
    if (GameManager *game = GameManager::instance) game->UpdateCurrencyLabels();

    const Vector3 at = transform().position();
    RigidBody *body = hitRigidbody.Get();
    if (MuscleHitRelay *muscle = body ? body->gameObject().GetComponent<MuscleHitRelay>() : nullptr) {
        muscle->Hit(unpin, hitDirection * hitForce, at);
        if (Character *character = FindSceneCharacter(scene())) character->SlideOnHit(at, hitDirection, xForce, zForce);
        Show(collisionPrefab, at);
    } else if (body) {
        body->AddForceAtPosition(hitDirection * hitForce, at, ForceMode::Force);
    }

    if (AudioSource *source = audioSource.Get(); source && hitSound) source->PlayOneShot(hitSound);
    Show(hitParticles, at);
    hitRigidbody = nullptr;
    if (!m_pool) scene().Destroy(gameObject());
}

void PooledRigidbodyHit::Show(const Template &effect, const Vector3 &at) {
    if (!effect) return;
    if (m_pool) m_pool->effects().Spawn(scene(), effect, at, Quaternion::identity);
    else scene().Instantiate(effect, at, Quaternion::identity);
}

void PooledRigidbodyHit::Describe(TypeInfo<PooledRigidbodyHit> &t) { t.Base<RigidbodyHit>(); }

}  // namespace arena
