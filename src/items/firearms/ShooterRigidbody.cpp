#include "items/firearms/ShooterRigidbody.h"

#include "dummy/Character.h"
#include "impact/CollisionEffect.h"
#include "impact/DisableTimer.h"
#include "items/hazards/ExplosionCollider.h"
#include "items/hazards/Fuse.h"
#include "items/thrown/ThrowingAttach.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/EffectPool.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace arena {

namespace {

/// Puts away in the scene's effect pool as many copies of `effect` as steady fire every `fireRate` s
/// shows at once, twice over: a round may strike more than once (a nail in a limb, then the floor).
/// The pool's capacity caps it.
void WarmFor(Scene &scene, const Template &effect, float fireRate) {
    const SceneObject *proto = effect.prototype();
    if (!proto) return;
    const SelfDestruct *timer = proto->GetComponent<SelfDestruct>();
    const float lasts = timer ? timer->delay : 1.0f;
    const int atOnce = static_cast<int>(std::ceil(lasts / std::max(fireRate, 0.01f))) + 1;
    EffectPool::Of(scene).Warm(scene, effect, 2 * atOnce);
}

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void ShooterRigidbody::OnCreate() {
    audioSource = GetComponent<AudioSource>();
    prefabPool.clear();
    const int sets = poolSets < 1 ? 1 : poolSets;  // a launcher with no rounds would have nothing to fire
    prefabPool.reserve(static_cast<size_t>(sets) * templates.size());
    const Vector3 at = transform().position();
    for (int s = 0; s < sets; ++s)
        for (const Template &t : templates) {
            if (!t) continue;
            SceneObject &copy = scene().Instantiate(t, at, Quaternion::identity);
            copy.transform().SetParent(&transform(), true);
            prefabPool.emplace_back(copy);
        }
    poolIndex = 0;
    fireTimer = 0.0f;
    // What the rounds show when they strike (hit effects, blasts and their fireballs) is made now, put
    // away, so holding the launcher and hitting make no new objects.
    // One copy of each template is enough to read: the sets are alike.
    for (size_t i = 0; i < prefabPool.size() && i < templates.size(); ++i) {
        const SceneObject *round = prefabPool[i].Get();
        if (!round) continue;
        for (const CollisionEffect *hit : round->GetComponentsInChildren<CollisionEffect>(true))
            for (const Template &t : hit->hitParticles) WarmFor(scene(), t, fireRate);
        for (const Fuse *fuse : round->GetComponentsInChildren<Fuse>(true)) {
            WarmFor(scene(), fuse->blast, fireRate);
            if (const SceneObject *blast = fuse->blast.prototype())
                if (const ExplosionCollider *growth = blast->GetComponent<ExplosionCollider>())
                    WarmFor(scene(), growth->explosionParticles, fireRate);
        }
    }
    // Rounds that stick in what they strike ride on in its child list; the dummy's limbs, which they are
    // fired at, get room for every round at once, so sticking makes no list grow during fire.
    bool sticks = false;
    for (size_t i = 0; i < prefabPool.size() && i < templates.size() && !sticks; ++i)
        if (const SceneObject *round = prefabPool[i].Get()) sticks = !round->GetComponentsInChildren<ThrowingAttach>(true).empty();
    if (const Character *dummy = Character::instance; dummy && sticks)
        for (const Ref<MuscleHitRelay> &relay : dummy->musclesBroadcaster)
            if (MuscleHitRelay *limb = relay.Get())
                limb->transform().ReserveChildren(limb->transform().childCount() + static_cast<int>(prefabPool.size()));
    // The router makes the live copy at the origin; the launcher's model is held in view instead, its
    // waiting rounds with it.
    if (Camera *cam = Camera::main(scene())) {
        const Transform &view = cam->transform();
        transform().SetPositionAndRotation(view.position(), Quaternion::LookRotation(view.forward()));
    }
}

void ShooterRigidbody::OnDestroy() {
    // Rounds that stuck in something ride with it; they are the launcher's and go with it.
    for (const Ref<SceneObject> &ref : prefabPool)
        if (SceneObject *round = ref.Get(); round && !round->destroyPending() && !round->transform().IsChildOf(transform()))
            scene().Destroy(*round);
}

// ---- firing ---------------------------------------------------------------------------------------

void ShooterRigidbody::OnTouchCall(const Finger &finger) {
    fireTimer -= Time::deltaTime;
    if (fireTimer > 0.0f) return;
    Shot(finger);
    fireTimer = fireRate;
}

void ShooterRigidbody::OnTouchUpCall(const Finger &) { fireTimer = 0.0f; }

void ShooterRigidbody::Shot(const Finger &finger) {
    if (AudioSource *source = audioSource.Get(); source && shootSound) source->PlayOneShot(shootSound);
    Camera *cam = Camera::main(scene());
    if (!cam || prefabPool.empty()) return;
    const Ray ray = cam->ScreenPointToRay(finger.lastScreenPosition);
    // Three draws in this order, so a seeded run repeats its spread.
    const float dx = Random::Range(-spread, spread);
    const float dy = Random::Range(-spread, spread);
    const float dz = Random::Range(-spread, spread);
    const Vector3 direction = (ray.direction + Vector3(dx, dy, dz)).normalized();

    if (poolIndex < 0 || poolIndex >= static_cast<int>(prefabPool.size())) poolIndex = 0;
    SceneObject *entry = prefabPool[static_cast<size_t>(poolIndex)].Get();
    poolIndex = (poolIndex + 1) % static_cast<int>(prefabPool.size());
    // A projectile the arena took away (or the sweep) leaves a gap in the round; the others fire on.
    if (!entry || entry->destroyPending()) return;
    RigidBody *body = entry->GetComponent<RigidBody>();
    if (!body) {
        Log::WarningOnce("ShooterRigidbody|no body|" + entry->name,
                         DescribeForLog() + ": the projectile \"" + entry->name + "\" has no RigidBody on its root");
        return;
    }
    Transform &t = entry->transform();
    // One that stuck in something rode off with it; it is the launcher's again.
    if (t.parent() != &transform()) t.SetParent(&transform(), true);
    body->SetVelocity(Vector3::zero);
    t.SetPosition(cam->transform().position());
    t.SetRotation(Quaternion::LookRotation(direction));
    t.SetPosition(t.position() + t.forward() * kMuzzleAhead);
    if (!entry->activeSelf()) {
        entry->SetActive(true);
    } else if (const ThrowingAttach *stick = entry->GetComponent<ThrowingAttach>(); stick && stick->isCollided) {
        // Stuck in something: put away and out again, so it lets go and flies.
        entry->SetActive(false);
        entry->SetActive(true);
    } else if (DisableTimer *timer = entry->GetComponent<DisableTimer>()) {
        // Still out from its last round: a new shot gets its whole time again. Only this, not a
        // deactivation and activation: that would rebuild its body for every shot of steady fire.
        timer->ReseTimer();
    }
    body->AddForce(direction * force, ForceMode::VelocityChange);
}

void ShooterRigidbody::Describe(TypeInfo<ShooterRigidbody> &t) {
    t.Field("force", &ShooterRigidbody::force)
        .Field("fireRate", &ShooterRigidbody::fireRate)
        .Field("spread", &ShooterRigidbody::spread)
        .Field("poolSets", &ShooterRigidbody::poolSets)
        .Field("templates", &ShooterRigidbody::templates)
        .Field("shootSound", &ShooterRigidbody::shootSound)
        .Field("prefabPool", &ShooterRigidbody::prefabPool)
        .Field("fireTimer", &ShooterRigidbody::fireTimer)
        .Field("poolIndex", &ShooterRigidbody::poolIndex)
        .Field("audioSource", &ShooterRigidbody::audioSource)
        .Message("OnTouchCall", &ShooterRigidbody::OnTouchCall)
        .Message("OnTouchUpCall", &ShooterRigidbody::OnTouchUpCall)
        .Check([](const ShooterRigidbody &self, ValidateContext &ctx) {
            if (self.templates.empty()) ctx.Fault("templates", "lists no projectile; the launcher would fire nothing");
            if (self.poolSets < 1) ctx.Fault("poolSets", "must be at least 1");
            if (!self.shootSound) ctx.Fault("shootSound", "must be set");
            for (size_t i = 0; i < self.templates.size(); ++i) {
                const SceneObject *proto = self.templates[i].prototype();
                if (!proto) ctx.Fault("templates[" + std::to_string(i) + "]", "names no template");
                else if (!proto->GetComponent<RigidBody>())
                    ctx.Fault("templates[" + std::to_string(i) + "]",
                              "\"" + self.templates[i].name + "\" has no RigidBody on its root; it could not be launched");
            }
        });
}

ARENA_DESCRIBED(ShooterRigidbody)

// ---- the bare pool --------------------------------------------------------------------------------

void ShotRigidbody::OnCreate() {
    prefabPool.clear();
    if (!template_) return;
    for (int i = 0; i < poolLength; ++i) {
        SceneObject &copy = scene().Instantiate(template_, transform().position(), Quaternion::identity);
        copy.SetActive(false);
        copy.transform().SetParent(&transform(), true);
        prefabPool.emplace_back(copy);
    }
}

void ShotRigidbody::Describe(TypeInfo<ShotRigidbody> &t) {
    t.Field("force", &ShotRigidbody::force)
        .Field("template", &ShotRigidbody::template_)
        .Field("poolLength", &ShotRigidbody::poolLength)
        .Field("prefabPool", &ShotRigidbody::prefabPool)
        .Check([](const ShotRigidbody &self, ValidateContext &ctx) {
            if (!self.template_) ctx.Fault("template", "names no projectile template");
        });
}

ARENA_DESCRIBED(ShotRigidbody)

}  // namespace arena
