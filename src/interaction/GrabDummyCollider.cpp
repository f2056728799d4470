#include "interaction/GrabDummyCollider.h"

#include "dummy/Character.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collision.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/Puppet.h"

namespace arena {

// Only changes the time left; it does not enable a sensor that is off. A time of 0 or less
// disables an enabled one at its next Update.
void GrabDummyCollider::DisableDelay(float time) { curDisableTime = time; }

void GrabDummyCollider::OnEnable() { curDisableTime = kArmedSeconds; }

void GrabDummyCollider::Update() {
    curDisableTime -= Time::deltaTime;
    if (curDisableTime <= 0.0f) SetEnabled(false);
}

void GrabDummyCollider::OnCollision(const Collision &collision) {
    // An impact exactly at the threshold does not count, and the negated comparison turns away a
    // NaN speed as well.
    if (!(collision.relativeVelocity.magnitude() > collisionThresold)) return;
    // The flung dummy's limbs knock into each other all the time; only what it hits counts.
    if (OwnBody(collision)) return;
    if (Character *dummy = Character::instance) dummy->ApplyDamage(damage);
    // The effect needs a contact point to stand on, so a collision reported without contacts still
    // costs health and makes its sound but shows no puff.
    if (!impactParticles.empty() && !collision.contacts.empty()) {
        const Template &effect = impactParticles[Random::Range(0, static_cast<int>(impactParticles.size()))];
        if (effect) scene().Instantiate(effect, collision.contacts[0].point, Quaternion::identity);
    }
    if (!impactSounds.empty())
        if (AudioSource *source = Source())
            source->PlayOneShot(impactSounds[Random::Range(0, static_cast<int>(impactSounds.size()))]);
}

bool GrabDummyCollider::OwnBody(const Collision &collision) const {
    // Without a relay or puppet the part has no known body of its own, so every collision counts.
    // So does one with a collider that has no rigid body, such as static ground.
    const MuscleHitRelay *mine = gameObject().GetComponent<MuscleHitRelay>();
    const Puppet *puppet = mine ? mine->puppet.Get() : nullptr;
    return puppet && collision.rigidbody && puppet->IsOwnBody(collision.rigidbody);
}

AudioSource *GrabDummyCollider::Source() {
    // The dummy's template cannot name the scene's shared source, and an impact may come before Start.
    if (!audioSource)
        if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
    // A source found once is kept in audioSource; while there is none, the lookup is repeated at
    // the next impact.
    return audioSource.Get();
}

void GrabDummyCollider::Describe(TypeInfo<GrabDummyCollider> &t) {
    t.Field("collisionThresold", &GrabDummyCollider::collisionThresold)
        .Field("damage", &GrabDummyCollider::damage)
        .Field("impactParticles", &GrabDummyCollider::impactParticles)
        .Field("impactSounds", &GrabDummyCollider::impactSounds)
        .Field("audioSource", &GrabDummyCollider::audioSource)
        .Field("curDisableTime", &GrabDummyCollider::curDisableTime)
        .Method("DisableDelay", &GrabDummyCollider::DisableDelay)
        .Check([](const GrabDummyCollider &self, ValidateContext &ctx) {
            if (!(self.collisionThresold >= 0.0f)) ctx.Fault("collisionThresold", "an impact speed threshold is 0 or more");
            // Sounds may be left out altogether, but an effect entry that is listed must name a
            // template.
            for (size_t i = 0; i < self.impactParticles.size(); ++i)
                if (!self.impactParticles[i])
                    ctx.Fault("impactParticles[" + std::to_string(i) + "]", "names no template; leave the entry out instead");
        });
}

ARENA_DESCRIBED(GrabDummyCollider)

}  // namespace arena
