#include "game/UICurrencyIconEffect.h"

#include <charconv>
#include <limits>
#include <string>

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace arena {

namespace {

/// A label's whole number, or the lowest long for a text that is none (so any number replaces it).
long long AsNumber(const std::string &text) {
    long long value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end ? value : std::numeric_limits<long long>::min();
}

}  // namespace

void UICurrencyIconEffect::Start() {
    // With no object tagged "AudioSource" the reference is not touched here, and PlayEffect skips
    // the sound if it is empty.
    if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
}

void UICurrencyIconEffect::PlayEffect(const std::string &currency, bool showParticles) {
    if (showParticles)
        if (ParticleSystem *p = particles.Get()) p->Play();
    // A punch starting on top of one still swinging would take the swollen scale as its rest and keep it.
    m_punch.Kill(true);
    m_punch = Tweens::PunchScale(transform(), Vector3(kPunch, kPunch, kPunch), kPunchSeconds, 1, 0.0f);
    if (AudioSource *source = audioSource.Get(); source && coinSound) source->PlayOneShot(coinSound);
    // A flyer carries the total of when it set off; one landing late (after the count settled, or
    // after hits paid more) must not take the label back down.
    if (Text *label = currencyLabel.Get(); label && !(AsNumber(currency) < AsNumber(label->text))) label->text = currency;
}

void UICurrencyIconEffect::Describe(TypeInfo<UICurrencyIconEffect> &t) {
    t.Field("currencyLabel", &UICurrencyIconEffect::currencyLabel)
        .Field("particles", &UICurrencyIconEffect::particles)
        .Field("coinSound", &UICurrencyIconEffect::coinSound)
        .Method("PlayEffect", &UICurrencyIconEffect::PlayEffect);
}

ARENA_DESCRIBED(UICurrencyIconEffect)

}  // namespace arena
