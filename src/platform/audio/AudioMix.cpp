#include "platform/audio/AudioMix.h"

#include <algorithm>

namespace arena {

float AudioMix::effectsVolume = 1.0f;
float AudioMix::musicVolume = 1.0f;
float AudioMix::effectsPitch = 1.0f;
float AudioMix::s_hold = 0.0f;
float AudioMix::s_release = 0.0f;

float AudioMix::MusicDuck() {
    if (s_hold > 0.0f) return kDuckLevel;
    if (s_release <= 0.0f) return 1.0f;
    return 1.0f - (1.0f - kDuckLevel) * (s_release / kDuckRelease);
}

void AudioMix::Duck(float seconds) {
    s_hold = std::max(s_hold, std::clamp(seconds, 0.0f, kDuckHoldMax));
    s_release = kDuckRelease;
}

void AudioMix::Advance(float realSeconds) {
    if (realSeconds <= 0.0f) return;
    if (s_hold > 0.0f) {
        const float used = std::min(s_hold, realSeconds);
        s_hold -= used;
        realSeconds -= used;
    }
    if (s_hold <= 0.0f) s_release = std::max(0.0f, s_release - realSeconds);
}

void AudioMix::Reset() {
    effectsVolume = 1.0f;
    musicVolume = 1.0f;
    effectsPitch = 1.0f;
    s_hold = 0.0f;
    s_release = 0.0f;
}

}  // namespace arena
