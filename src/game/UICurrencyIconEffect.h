#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/tween/Tween.h"

#include <string>

namespace arena {

class AudioSource;
class ParticleSystem;
class Text;

/// The arrival of flying currency on a coin or gem icon: a sparkle, a punch of the icon, a clink, and
/// the icon's number takes the value the flyer carried.
class UICurrencyIconEffect : public Component {
public:
    static constexpr float kPunch = 0.1f;         // added to each scale axis at the swing's peak
    static constexpr float kPunchSeconds = 0.1f;

    Ref<Text> currencyLabel;         // the number next to the icon
    Ref<ParticleSystem> particles;
    AudioClipHandle coinSound;
    Ref<AudioSource> audioSource;    // found at start: the shared audio source

    void PlayEffect(const std::string &currency, bool showParticles);

    void Start() override;

    static void Describe(TypeInfo<UICurrencyIconEffect> &t);

private:
    Tween m_punch;
};

}  // namespace arena
