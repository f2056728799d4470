#pragma once

#include "platform/audio/Mixer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace arena {

/// A mixer without a device, for tests and headless runs: it makes no sound, but each voice moves on
/// with the game time it is given (AdvanceGameTime), so a one-shot ends after its length, a loop wraps,
/// and a source's time and isPlaying read as they would with a device.
class NullMixer : public Mixer {
public:
    NullMixer() = default;

    VoiceId Play(const VoiceParams &params) override;
    void Stop(VoiceId id) override;
    bool IsPlaying(VoiceId id) const override;
    float Time(VoiceId id) const override;
    void SetTime(VoiceId id, float seconds) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetLoop(VoiceId id, bool loop) override;
    void AdvanceGameTime(VoiceId id, float dt) override;
    int activeVoiceCount() const override;

    /// What one playing voice was given, for tests and debug overlays.
    struct VoiceInfo {
        VoiceId id = 0;
        const AudioClip *clip = nullptr;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        float time = 0.0f;
    };
    /// The playing voices, oldest first.
    std::vector<VoiceInfo> Voices() const;

private:
    struct Voice {
        AudioClipHandle clip;
        std::uint32_t generation = 0;
        bool playing = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        double time = 0.0;          // seconds into the clip
        std::uint64_t started = 0;  // order of Play calls, to find the oldest voice
    };

    Voice *Find(VoiceId id);
    const Voice *Find(VoiceId id) const;

    std::array<Voice, kMaxVoices> m_voices;
    std::uint64_t m_plays = 0;
};

}  // namespace arena
