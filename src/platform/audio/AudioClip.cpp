#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace arena {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : m_name(std::move(name)),
      m_sampleRate(std::max(1, sampleRate)),
      m_channels(std::clamp(channels, 1, 2)),
      m_frames(static_cast<int>(samples.size() / static_cast<size_t>(m_channels))),
      m_samples(std::move(samples)) {
    m_samples.resize(static_cast<size_t>(m_frames) * static_cast<size_t>(m_channels));
    m_isMade = true;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, int frames,
                     std::function<std::vector<float>()> render)
    : m_name(std::move(name)),
      m_sampleRate(std::max(1, sampleRate)),
      m_channels(std::clamp(channels, 1, 2)),
      m_frames(std::max(0, frames)),
      m_render(std::move(render)) {}

const std::vector<float> &AudioClip::samples() const {
    std::call_once(m_made, [this] {
        if (m_render) {
            m_samples = m_render();
            m_render = nullptr;
        }
        m_samples.resize(static_cast<size_t>(m_frames) * static_cast<size_t>(m_channels));
        m_isMade = true;
    });
    return m_samples;
}

bool AudioClip::made() const { return m_isMade; }

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace arena
