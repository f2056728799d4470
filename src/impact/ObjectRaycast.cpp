#include "impact/ObjectRaycast.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/RigidbodyHit.h"
#include "impact/SceneLookups.h"
#include "interaction/StuffObject.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/EffectPool.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <string>

namespace arena {

namespace {

template <class T>
T PickAtRandom(const std::vector<T> &from) {
    // An empty list gives an empty handle, which RigidbodyHit takes as no sound or no effect. The
    // index relies on Range leaving out its upper bound: three entries give 0, 1 or 2.
    if (from.empty()) return T{};
    return from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

void ObjectRaycast::Start() {
    audioSource = FindSharedAudioSource(scene());
    mCharacter = scene().FindObjectOfType<Character>();
    mStuffObject = StuffObject::OfRoot(gameObject());
}

// The cast comes before the move, so the ray covers the ground ahead before the object crosses it.
// On the frame of a hit the Translate below still runs, but Stick has set speed to 0 and the
// object stays on the hit point.
void ObjectRaycast::LateUpdate() {
    // After animation, so the ray starts where the object is drawn this frame.
    if (!isHit) {
        RaycastHit hit;
        if (PhysicsWorld::Of(scene()).Raycast(Ray(transform().position(), transform().forward()), hit, rayLength,
                                              layerMask))
            Stick(hit);
    }
    transform().Translate(transform().forward() * (Time::deltaTime * speed), Transform::Space::World);
}

void ObjectRaycast::Stick(const RaycastHit &hit) {
    speed = 0.0f;
    isHit = true;
    transform().SetPosition(hit.point);
    transform().SetParent(hit.transform, true);
    transform().SetRotation(Quaternion::LookRotation(-hit.normal));

    RigidBody *body = hit.rigidbody;
    const MuscleHitRelay *muscle = hit.collider ? hit.collider->gameObject().GetComponent<MuscleHitRelay>() : nullptr;
    if (muscle) {
        if (RigidBody *own = muscle->gameObject().GetComponent<RigidBody>()) body = own;
        // Paid at once; the coin label catches up when the delayed hit fires.
        if (const StuffObject *item = mStuffObject.Get()) {
            if (Character *character = mCharacter.Get()) character->SetHealth(character->health() - item->damage);
            if (GameManager *game = GameManager::instance) game->AddCoins(item->gain_coins);
        }
    }

    if (body) {
        SceneObject &holder = scene().CreateObject(RigidbodyHit::kObjectName);
        holder.transform().SetPosition(hit.point);
        RigidbodyHit &delayed = holder.AddComponent<RigidbodyHit>();
        delayed.xForce = xSlideForce;
        delayed.zForce = zForce;
        AudioClipHandle sound = PickAtRandom(hitSounds);
        Template particles = PickAtRandom(hitParticles);
        delayed.Hit(kHitDelay, force, unpin, -hit.normal, body, std::move(sound), std::move(particles), Template{});
        return;
    }
    if (!hitSounds.empty() && hitSounds.front())
        if (AudioSource *source = audioSource.Get()) source->PlayOneShot(hitSounds.front());
    if (!hitParticles.empty() && hitParticles.front())
        EffectPool::Of(scene()).Spawn(scene(), hitParticles.front(), hit.point, Quaternion::identity);
}

void ObjectRaycast::Describe(TypeInfo<ObjectRaycast> &t) {
    t.Field("layerMask", &ObjectRaycast::layerMask)
        .Field("rayLength", &ObjectRaycast::rayLength)
        .Field("speed", &ObjectRaycast::speed)
        .Field("hitSounds", &ObjectRaycast::hitSounds)
        .Field("hitParticles", &ObjectRaycast::hitParticles)
        .Field("force", &ObjectRaycast::force)
        .Field("xSlideForce", &ObjectRaycast::xSlideForce)
        .Field("zForce", &ObjectRaycast::zForce)
        .Field("unpin", &ObjectRaycast::unpin)
        .Field("isHit", &ObjectRaycast::isHit)
        .Field("audioSource", &ObjectRaycast::audioSource)
        .Field("mCharacter", &ObjectRaycast::mCharacter)
        .Field("mStuffObject", &ObjectRaycast::mStuffObject)
        .Check([](const ObjectRaycast &self, ValidateContext &ctx) {
            // Written as a negated comparison so that a NaN length is reported too.
            if (!(self.rayLength > 0.0f)) ctx.Fault("rayLength", "must be above 0: the ray looks this far ahead");
            // An empty list is accepted and means silence; an empty entry is a fault, since a
            // random pick could land on it.
            for (size_t i = 0; i < self.hitSounds.size(); ++i)
                if (!self.hitSounds[i])
                    ctx.Fault("hitSounds", "entry " + std::to_string(i) + " names no sound; remove it or name one");
            for (size_t i = 0; i < self.hitParticles.size(); ++i)
                if (!self.hitParticles[i])
                    ctx.Fault("hitParticles", "entry " + std::to_string(i) + " names no template; remove it or name one");
        });
}

ARENA_DESCRIBED(ObjectRaycast)

}  // namespace arena
