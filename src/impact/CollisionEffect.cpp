#include "impact/CollisionEffect.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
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
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <string>

namespace arena {

namespace {

// Being above 0, it keeps the switch from repeating until something lowers the timer again.
constexpr float kLayerSwitched = 999.0f;  // what changeLayerTimer holds once the switch is done

}  // namespace

void CollisionEffect::OnCreate() {
    m_startAllowEffect = allowEffect;
    m_startOneTimeDamage = oneTimeDamage;
    m_startWaitTime = currWaitTime;
    m_startChangeLayerTimer = changeLayerTimer;
    m_startLayer = gameObject().layer;
}

void CollisionEffect::OnEnable() {
    // A pooled copy shown again deals its damage and counts its clocks as a new copy would.
    if (!EffectPool::Keeps(transform().root().gameObject())) return;
    allowEffect = m_startAllowEffect;
    oneTimeDamage = m_startOneTimeDamage;
    currWaitTime = m_startWaitTime;
    changeLayerTimer = m_startChangeLayerTimer;
    gameObject().layer = m_startLayer;
}

void CollisionEffect::Start() {
    audioSource = FindSharedAudioSource(scene());
    mCharacter = scene().FindObjectOfType<Character>();
    mStuffObject = StuffObject::OfRoot(gameObject());
}

void CollisionEffect::Update() {
    // The clock runs on whether or not an effect fired, so a hit re-arms at the end of the current period.
    currWaitTime -= Time::deltaTime;
    // With a period of 0.2 s, a hit 0.15 s into it can be followed by another after 0.05 s. The
    // waiting time is therefore at most about one period, not a fixed pause after each hit.
    if (currWaitTime <= 0.0f) {
        allowEffect = true;
        currWaitTime = waitTime;
    }
    if (changeLayerTimer <= 0.0f) {
        changeLayerTimer = kLayerSwitched;
        gameObject().layer = newLayer;
    }
}

void CollisionEffect::OnCollision(const Collision &collision) {
    // A disabled effect ignores the collision entirely, including the switching off of its own
    // collider below.
    if (!enabled() || !collision.gameObject) return;
    const SceneObject &other = *collision.gameObject;
    if (!layerMask.Contains(other.layer)) return;

    if (allowEffect && collision.relativeVelocity.magnitude() > impactThresold) {
        // A collision without contact points is placed at this object's own position.
        const Vector3 at = collision.contacts.empty() ? transform().position() : collision.contacts[0].point;
        PlayHitSound();
        ShowHitParticles(at);
        // The hit is used up even if no sound or particles came of it, and also when it struck
        // something other than the dummy.
        allowEffect = false;
        Shove(collision, at);
        const GameManager *game = GameManager::instance;
        // Only the health and coins depend on this; sound, particles and shove happen in the menu
        // as well.
        if (other.layer == kDummyLayer && game && game->state != GameState::menu) {
            if (damage == damageMode::multiple_time) {
                ApplyDamageStep();
            } else if (!oneTimeDamage) {
                // With single_time, later hits keep their sound and shove but deal no damage until
                // the flag is cleared.
                oneTimeDamage = true;
                ApplyDamageStep();
            }
        }
    }

    // Outside the block above on purpose of order: a slow touch, or one while disarmed, also
    // switches the collider off as long as its layer passed the mask.
    if (disableOnCollision)
        if (Collider *own = gameObject().GetComponent<Collider>()) own->SetEnabled(false);
}

void CollisionEffect::PlayHitSound() {
    AudioSource *source = audioSource.Get();
    if (hitSounds.empty() || !source) return;
    // Drawn before the sound's position is read: that position follows the audio device's clock, and
    // the game's random sequence must not, or a run in a window would not repeat.
    const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(hitSounds.size())));
    // A hit right after another would cut the previous sound off before it is heard.
    const float position = source->time();
    if (!(position > kSoundRestartAfter || position == 0.0f)) return;
    source->clip = hitSounds[pick];
    source->Play();
}

void CollisionEffect::ShowHitParticles(const Vector3 &at) {
    if (hitParticles.empty()) return;
    const Template &picked = hitParticles[static_cast<size_t>(Random::Range(0, static_cast<int>(hitParticles.size())))];
    if (picked) EffectPool::Of(scene()).Spawn(scene(), picked, at, Quaternion::identity);
}

void CollisionEffect::Shove(const Collision &collision, const Vector3 &at) {
    if (forceDir <= 0.0f || !collision.collider) return;
    // The body that was hit decides who is shoved: the Character is sought on the root above its
    // collider, not taken from mCharacter.
    Character *character = collision.collider->transform().root().gameObject().GetComponent<Character>();
    const Camera *camera = Camera::main(scene());
    if (!character || !camera) return;
    // The push follows the camera's view, not the impact's direction; forceDir both scales it and
    // goes along as a number of its own.
    character->SlideOnHit(at, camera->transform().forward() * forceDir, slideMultiplier, forceDir);
}

void CollisionEffect::ApplyDamageStep() {
    // The dummy found at start takes the damage whichever body part was hit.
    Character *character = mCharacter.Get();
    GameManager *game = GameManager::instance;
    if (!character || !game) return;
    const StuffObject *item = mStuffObject.Get();
    character->SetHealth(character->health() - (item ? item->damage : default_damage));
    game->AddCoins(item ? item->gain_coins : default_gain_coins);
    game->UpdateCurrencyLabels();
}

void CollisionEffect::Describe(TypeInfo<CollisionEffect> &t) {
    t.Field("layerMask", &CollisionEffect::layerMask)
        .Field("impactThresold", &CollisionEffect::impactThresold)
        .Field("waitTime", &CollisionEffect::waitTime)
        .Field("changeLayerTimer", &CollisionEffect::changeLayerTimer)
        .Field("newLayer", &CollisionEffect::newLayer)
        .Field("hitSounds", &CollisionEffect::hitSounds)
        .Field("hitParticles", &CollisionEffect::hitParticles)
        .Field("currWaitTime", &CollisionEffect::currWaitTime)
        .Field("audioSource", &CollisionEffect::audioSource)
        .Field("allowEffect", &CollisionEffect::allowEffect)
        .Field("forceDir", &CollisionEffect::forceDir)
        .Field("slideMultiplier", &CollisionEffect::slideMultiplier)
        .Field("default_gain_coins", &CollisionEffect::default_gain_coins)
        .Field("default_damage", &CollisionEffect::default_damage)
        .Field("disableOnCollision", &CollisionEffect::disableOnCollision)
        .Field("damage", &CollisionEffect::damage)
        .Field("oneTimeDamage", &CollisionEffect::oneTimeDamage)
        .Field("mCharacter", &CollisionEffect::mCharacter)
        .Field("mStuffObject", &CollisionEffect::mStuffObject)
        .Check([](const CollisionEffect &self, ValidateContext &ctx) {
            if (self.newLayer < 0 || self.newLayer > 31) ctx.Fault("newLayer", "must be a layer number 0..31");
            // Hits pick entries at random, so an empty one would show up only now and then in
            // play; here it is reported by its index.
            for (size_t i = 0; i < self.hitSounds.size(); ++i)
                if (!self.hitSounds[i])
                    ctx.Fault("hitSounds", "entry " + std::to_string(i) + " names no sound; remove it or name one");
            for (size_t i = 0; i < self.hitParticles.size(); ++i)
                if (!self.hitParticles[i])
                    ctx.Fault("hitParticles", "entry " + std::to_string(i) + " names no template; remove it or name one");
        });
}

ARENA_DESCRIBED(CollisionEffect)

}  // namespace arena
