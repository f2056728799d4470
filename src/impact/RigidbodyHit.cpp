#include "impact/RigidbodyHit.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/SceneLookups.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/EffectPool.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <utility>

namespace arena {

// Arming again before the hit has fired replaces the waiting one, since there is a single set of
// fields. xForce and zForce are not parameters, so the creator sets them separately.
void RigidbodyHit::Hit(float _hitDelay, float _force, float _unpin, Vector3 _direction, RigidBody *_hitRigidbody,
                       AudioClipHandle _hitSound, Template _hitParticles, Template _collPrefab) {
    hitDelay = _hitDelay;
    hitForce = _force;
    unpin = _unpin;
    hitDirection = _direction;
    hitRigidbody = _hitRigidbody;
    hitSound = std::move(_hitSound);
    hitParticles = std::move(_hitParticles);
    collisionPrefab = std::move(_collPrefab);
    isHit = true;
}

void RigidbodyHit::Start() { audioSource = FindSharedAudioSource(scene()); }

void RigidbodyHit::Update() {
    if (!isHit) return;
    hitDelay -= Time::deltaTime;
    if (hitDelay <= 0.0f) Fire();
}

void RigidbodyHit::Fire() {
    // Disarmed first, so that an object kept alive by its own Finish does not fire again on the
    // next frame.
    isHit = false;
    if (GameManager *game = GameManager::instance) game->UpdateCurrencyLabels();

    const Vector3 at = transform().position();
    // If the body is gone by now, the push is skipped, but the sound and hitParticles still come
    // and the object is still finished.
    RigidBody *body = hitRigidbody.Get();
    if (MuscleHitRelay *muscle = body ? body->gameObject().GetComponent<MuscleHitRelay>() : nullptr) {
        muscle->Hit(unpin, hitDirection * hitForce, at);
        // The slide belongs to the dummy as a whole, so it goes to the scene's Character and not
        // to the muscle that was struck.
        if (Character *character = FindSceneCharacter(scene())) character->SlideOnHit(at, hitDirection, xForce, zForce);
        ShowEffect(collisionPrefab, at);
    } else if (body) {
        body->AddForceAtPosition(hitDirection * hitForce, at, ForceMode::Force);
    }

    if (AudioSource *source = audioSource.Get(); source && hitSound) source->PlayOneShot(hitSound);
    ShowEffect(hitParticles, at);
    // Last, because the default Finish destroys the object whose position and scene the steps
    // above use.
    Finish();
}

void RigidbodyHit::ShowEffect(const Template &effect, const Vector3 &at) {
    if (effect) EffectPool::Of(scene()).Spawn(scene(), effect, at, Quaternion::identity);
}

void RigidbodyHit::Finish() { scene().Destroy(gameObject()); }

void RigidbodyHit::Describe(TypeInfo<RigidbodyHit> &t) {
    t.Field("xForce", &RigidbodyHit::xForce)
        .Field("zForce", &RigidbodyHit::zForce)
        .Field("hitDelay", &RigidbodyHit::hitDelay)
        .Field("hitRigidbody", &RigidbodyHit::hitRigidbody)
        .Field("hitForce", &RigidbodyHit::hitForce)
        .Field("unpin", &RigidbodyHit::unpin)
        .Field("hitDirection", &RigidbodyHit::hitDirection)
        .Field("hitSound", &RigidbodyHit::hitSound)
        .Field("hitParticles", &RigidbodyHit::hitParticles)
        .Field("collisionPrefab", &RigidbodyHit::collisionPrefab)
        .Field("isHit", &RigidbodyHit::isHit)
        .Field("audioSource", &RigidbodyHit::audioSource);
}

ARENA_DESCRIBED(RigidbodyHit)

}  // namespace arena
