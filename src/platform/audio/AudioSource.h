#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

#include <array>
#include <cstdint>

namespace arena {

/// Plays sounds for its object on the current mixer.
/// - `clip` is the main sound: Play starts it (again from the start, or from SetTime's position),
///   Stop ends it; with `playOnAwake` it starts whenever the source becomes enabled.
/// - PlayOneShot overlaps extra sounds (up to kMaxOneShots; another cuts the oldest). They leave
///   `clip`, isPlaying() and time() alone: those always describe the main sound.
/// - Disabling the source, deactivating or destroying its object stops all of its sounds.
/// - Changes to volume and pitch reach every sound of the source, loop the main one, at the end of the frame.
/// - Every sound plays on a bus (AudioMix): the effects bus scales volume by the effects volume and pitch by
///   the effects pitch; the music bus scales volume by the music volume and its duck, and keeps its pitch.
class AudioSource : public Component {
public:
    static constexpr int kMaxOneShots = 8;  // overlapping one-shots of one source

    AudioClipHandle clip;
    float volume = 1.0f;       // 0..1 is the usual range
    float pitch = 1.0f;        // playback speed, > 0
    bool loop = false;
    bool playOnAwake = true;   // plays `clip` whenever the source becomes enabled
    bool music = false;        // on the music bus instead of the effects bus

    ~AudioSource() override;

    static void Describe(TypeInfo<AudioSource> &t);

    void Play();
    /// Plays `oneShot` once at volume × volumeScale over whatever else the source plays.
    void PlayOneShot(const AudioClipHandle &oneShot, float volumeScale = 1.0f);
    /// Stops the main sound and every one-shot.
    void Stop();
    /// Whether the main sound (started by Play or playOnAwake) is sounding; one-shots do not count.
    bool isPlaying() const;
    /// One-shots still sounding.
    int playingOneShots() const;
    /// Seconds into the main sound; while stopped, where the next Play starts (0 unless SetTime moved it).
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// For AudioSystem, once a frame: moves the voices on by `dt` of game time (on a mixer that needs
    /// it), hands over changed volume, pitch and loop, and forgets voices that ended.
    void StepVoices(float dt);

private:
    float BusVolume() const;
    float BusPitch() const;
    /// A clip that ducks the music dips it for its length at this source's pitch.
    void DuckFor(const AudioClipHandle &sound) const;
    /// The mixer the voices live on; null once it is gone or none was used yet.
    Mixer *LiveMixer() const;
    /// The current mixer; when it is not the one the voices live on, they are stopped first.
    Mixer &MixerForPlay();
    bool CanPlay(const char *what);
    void StopVoices();

    VoiceId m_voice = 0;
    std::array<VoiceId, kMaxOneShots> m_oneShots{};  // oldest first
    std::array<float, kMaxOneShots> m_oneShotScales{};
    int m_oneShotCount = 0;
    std::uint32_t m_mixerSerial = 0;  // Mixer::serial() of the mixer the voices live on
    float m_startTime = 0.0f;         // seconds: where the next Play starts
    float m_sentVolume = 1.0f;        // what the main voice was last given
    float m_sentPitch = 1.0f;
    bool m_sentLoop = false;
    bool m_awakePending = false;      // enabled without a clip: Start plays it if one was set since
};

}  // namespace arena
