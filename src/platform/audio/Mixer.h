#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Assert.h"

#include <cstdint>

namespace arena {

/// A playing sound on a mixer: slot and generation, so an id of an ended voice never touches the next
/// voice in its slot. 0 names no voice.
using VoiceId = std::uint32_t;

/// What a voice starts with.
struct VoiceParams {
    AudioClipHandle clip;
    float volume = 1.0f;  // linear gain
    float pitch = 1.0f;   // playback speed; 2 = an octave up and half as long
    bool loop = false;
    float time = 0.0f;    // seconds into the clip to start at
};

/// Plays voices and reports where each one is. The game talks to the current one (`Current()`):
/// the SDL mixer in the app, the null mixer in tests and headless runs (the default).
/// All calls are made from the game thread.
class Mixer {
public:
    static constexpr int kMaxVoices = 64;  // voices at once; a mixer steals the oldest one-shot beyond it

    Mixer();
    virtual ~Mixer();
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    /// The mixer sources play on: the one set last, or a null mixer when none is.
    static Mixer &Current();
    /// `nullptr` goes back to the built-in null mixer. A mixer that is destroyed stops being current.
    static void SetCurrent(Mixer *mixer);
    /// The live mixer with that serial, or null once it is gone (sources remember the mixer they play on).
    static Mixer *FromSerial(std::uint32_t serial);
    std::uint32_t serial() const { return m_serial; }

    /// Starts a voice; 0 when the clip is empty or no voice could be had.
    virtual VoiceId Play(const VoiceParams &params) = 0;
    /// Ends a voice (a device mixer fades it out over a few milliseconds). Ids of ended voices are ignored.
    virtual void Stop(VoiceId id) = 0;
    virtual bool IsPlaying(VoiceId id) const = 0;
    /// Seconds into the clip the voice is at; 0 for an ended voice.
    virtual float Time(VoiceId id) const = 0;
    virtual void SetTime(VoiceId id, float seconds) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    virtual void SetPitch(VoiceId id, float pitch) = 0;
    virtual void SetLoop(VoiceId id, bool loop) = 0;
    /// Moves a voice on by `dt` seconds of game time. A mixer without a clock of its own (the null
    /// one) lets voices play this way; a device mixer follows the device and ignores it.
    virtual void AdvanceGameTime(VoiceId id, float dt);
    /// Voices playing now.
    virtual int activeVoiceCount() const = 0;

protected:
    static VoiceId MakeId(int slot, std::uint32_t generation) {
        ARENA_ASSERT(slot >= 0 && slot < kMaxVoices, "a voice slot lies inside the mixer's table");
        return (generation & kGenerationMask) << kSlotBits | static_cast<std::uint32_t>(slot);
    }
    static int SlotOf(VoiceId id) { return static_cast<int>(id & ((1u << kSlotBits) - 1u)); }
    static std::uint32_t GenerationOf(VoiceId id) { return id >> kSlotBits; }
    /// The generation after `g` (never 0, so no id is ever 0).
    static std::uint32_t NextGeneration(std::uint32_t g) {
        g = (g + 1) & kGenerationMask;
        return g == 0 ? 1 : g;
    }

    static constexpr int kSlotBits = 8;
    static constexpr std::uint32_t kGenerationMask = (1u << (32 - kSlotBits)) - 1u;

private:
    std::uint32_t m_serial;
};

}  // namespace arena
