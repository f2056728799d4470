#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>  // once_flag
#include <string>
#include <vector>

namespace arena {

/// A sound in memory: interleaved float PCM (mono or stereo) at its own sample rate, loaded once and shared.
/// A synthesized sound is made when its samples are first asked for: a run without audio never pays for it.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    /// `frames` frames that `render` makes on first use (from any thread, once).
    AudioClip(std::string name, int sampleRate, int channels, int frames, std::function<std::vector<float>()> render);

    const std::string &name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }  // frames per second
    int channels() const { return m_channels; }      // 1 or 2
    int frames() const { return m_frames; }
    /// Seconds of sound.
    float length() const { return static_cast<float>(m_frames) / static_cast<float>(m_sampleRate); }
    /// Interleaved samples, frames() * channels() of them.
    const std::vector<float> &samples() const;
    /// Whether the samples are made yet (a synthesized clip's are made on first use).
    bool made() const;
    /// The largest magnitude of any sample.
    float Peak() const;

    bool ducksMusic = false;  // the music dips while it plays (set when the clip is made; clips are shared const)

private:
    std::string m_name;
    int m_sampleRate;
    int m_channels;
    int m_frames;
    mutable std::vector<float> m_samples;
    mutable std::function<std::vector<float>()> m_render;  // empty once made
    mutable std::once_flag m_made;
    mutable std::atomic<bool> m_isMade{false};
};

/// Clips are immutable once made, so every source playing the same sound shares one.
using AudioClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace arena
