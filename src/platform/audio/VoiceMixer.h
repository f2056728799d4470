#pragma once

#include "platform/audio/Mixer.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace arena {

/// The mixing core of a device mixer, without the device. The game thread starts and steers voices
/// through one mailbox of atomics per voice; the audio thread renders every voice into a buffer
/// (Render) without locks and without allocating. Voices fade in and out over kRampSeconds (at start,
/// stop, seek and the end of a one-shot) so nothing clicks, and the sum passes a soft clip.
///
/// A voice's clip stays held on the game thread until the audio thread reports the voice ended, so
/// the audio thread never frees memory either.
class VoiceMixer : public Mixer {
public:
    static constexpr float kRampSeconds = 0.004f;  // fade at start, stop and seek
    static constexpr float kSoftClipKnee = 0.8f;   // the sum is untouched below this level

    explicit VoiceMixer(int outputRate);  // frames per second of the device

    VoiceId Play(const VoiceParams &params) override;
    void Stop(VoiceId id) override;
    bool IsPlaying(VoiceId id) const override;
    float Time(VoiceId id) const override;
    void SetTime(VoiceId id, float seconds) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetLoop(VoiceId id, bool loop) override;
    int activeVoiceCount() const override;

    int outputRate() const { return m_rate; }
    /// Only while nothing renders (before the device starts).
    void SetOutputRate(int rate);

    /// Audio thread: writes `frames` interleaved stereo frames of every voice into `out`.
    void Render(float *out, int frames);

    /// Linear up to kSoftClipKnee, then bends smoothly towards ±1 without reaching it.
    static float SoftClip(float x);

private:
    /// Shared by both threads. The plain fields are written by the game before it publishes
    /// `startGeneration` and read by the audio thread after it sees the new value.
    struct Mailbox {
        const float *samples = nullptr;
        std::uint32_t frames = 0;
        std::uint32_t channels = 1;
        double clipRate = 44100.0;
        double startFrame = 0.0;
        std::uint32_t seekSerialAtStart = 0;
        std::atomic<std::uint32_t> startGeneration{0};
        std::atomic<std::uint32_t> stopGeneration{0};
        std::atomic<float> volume{1.0f};
        std::atomic<float> pitch{1.0f};
        std::atomic<bool> loop{false};
        std::atomic<std::uint64_t> seek{0};    // serial << 32 | seconds (float bits)
        std::atomic<std::uint64_t> report{0};  // audio → game: generation << 33 | ended << 32 | seconds
        std::atomic<std::uint32_t> seekDone{0};  // audio → game: the last seek serial applied
    };
    /// What the game thread knows of a slot.
    struct Claim {
        AudioClipHandle clip;  // keeps the samples alive while the audio thread may read them
        std::uint32_t generation = 0;
        bool claimed = false;
        bool stopSent = false;
        bool loop = false;
        float startTime = 0.0f;
        float seekTime = 0.0f;
        std::uint32_t seekSerial = 0;
        std::uint64_t started = 0;  // order of Play calls, to find the oldest voice
    };
    /// What the audio thread knows of a slot.
    struct Voice {
        std::uint32_t generation = 0;
        bool active = false;
        const float *samples = nullptr;
        std::uint32_t frames = 0;
        std::uint32_t channels = 1;
        double clipRate = 44100.0;
        double position = 0.0;  // frames into the clip
        float gain = 0.0f;      // the start/stop ramp, 0..1
        float volume = 0.0f;    // follows the mailbox volume without jumps
        bool stopping = false;
        bool seekPending = false;  // fading out to jump to seekFrame
        double seekFrame = 0.0;
        std::uint32_t seekSerial = 0;
    };

    const Claim *Live(VoiceId id) const;
    /// Frees a claimed slot once the audio thread has let go of its voice.
    void Reclaim(int slot);
    void PickUp(int slot);
    void MixVoice(Voice &v, const Mailbox &m, float *out, int frames);

    std::array<Mailbox, kMaxVoices> m_mail;
    std::array<Claim, kMaxVoices> m_claims;
    std::array<Voice, kMaxVoices> m_voices;
    std::uint64_t m_plays = 0;
    int m_rate;
};

}  // namespace arena
