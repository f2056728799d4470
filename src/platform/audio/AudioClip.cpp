/*
 * Holds decoded samples and forces them into whole frames of one or two channels.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace arena {

// Members initialize in declaration order, so m_frames reads the size before the samples are moved
// away. Five stereo samples make 2 frames, and the resize drops the fifth.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : m_name(std::move(name)),
      m_sampleRate(std::max(1, sampleRate)),
      m_channels(std::clamp(channels, 1, 2)),
      m_frames(static_cast<int>(samples.size() / static_cast<size_t>(m_channels))),
      m_samples(std::move(samples)) {
    m_samples.resize(static_cast<size_t>(m_frames) * static_cast<size_t>(m_channels));
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : m_samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace arena
