#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"

#include <algorithm>

namespace arena {

AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::Describe(TypeInfo<AudioSource> &t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("music", &AudioSource::music)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Check([](const AudioSource &s, ValidateContext &ctx) {
            if (!(s.volume >= 0.0f)) ctx.Fault("volume", "must not be negative (0 is silent, 1 is full)");
            if (!(s.pitch > 0.0f)) ctx.Fault("pitch", "must be more than 0 (1 plays at the recorded speed)");
        });
}

float AudioSource::BusVolume() const {
    return music ? AudioMix::musicVolume * AudioMix::MusicDuck() : AudioMix::effectsVolume;
}

float AudioSource::BusPitch() const { return music ? 1.0f : AudioMix::effectsPitch; }

void AudioSource::DuckFor(const AudioClipHandle &sound) const {
    if (!music && sound && sound->ducksMusic) AudioMix::Duck(sound->length() / std::max(0.01f, pitch * BusPitch()));
}

Mixer *AudioSource::LiveMixer() const { return m_mixerSerial ? Mixer::FromSerial(m_mixerSerial) : nullptr; }

// Voice ids mean something only to the mixer that issued them, so the old voices must be stopped
// before the serial is overwritten.
Mixer &AudioSource::MixerForPlay() {
    Mixer &current = Mixer::Current();
    if (current.serial() != m_mixerSerial) {
        StopVoices();
        m_mixerSerial = current.serial();
    }
    return current;
}

bool AudioSource::CanPlay(const char *what) {
    if (isActiveAndEnabled()) return true;
    // The key includes the method name, so Play and PlayOneShot each get their own warning.
    Log::WarningOnce(DescribeForLog() + "|" + what,
                     DescribeForLog() + ": " + what + " on a disabled source or inactive object does nothing");
    return false;
}

void AudioSource::StopVoices() {
    if (Mixer *mixer = LiveMixer()) {
        if (m_voice) mixer->Stop(m_voice);
        for (int i = 0; i < m_oneShotCount; ++i) mixer->Stop(m_oneShots[static_cast<size_t>(i)]);
    }
    // The ids are forgotten even when the mixer is gone.
    m_voice = 0;
    m_oneShotCount = 0;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    m_awakePending = false;
    if (!clip) {
        Log::WarningOnce(DescribeForLog() + "|noclip", DescribeForLog() + ": Play without a clip");
        return;
    }
    Mixer &mixer = MixerForPlay();
    if (m_voice) mixer.Stop(m_voice);
    m_voice = mixer.Play({clip, volume * BusVolume(), pitch * BusPitch(), loop, m_startTime});
    DuckFor(clip);
    m_startTime = 0.0f;
    m_sentVolume = volume * BusVolume();
    m_sentPitch = pitch * BusPitch();
    m_sentLoop = loop;
}

void AudioSource::PlayOneShot(const AudioClipHandle &oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot) {
        Log::WarningOnce(DescribeForLog() + "|nooneshot", DescribeForLog() + ": PlayOneShot without a clip");
        return;
    }
    Mixer &mixer = MixerForPlay();
    if (m_oneShotCount == kMaxOneShots) {
        mixer.Stop(m_oneShots[0]);
        std::shift_left(m_oneShots.begin(), m_oneShots.end(), 1);
        std::shift_left(m_oneShotScales.begin(), m_oneShotScales.end(), 1);
        --m_oneShotCount;
    }
    const VoiceId id = mixer.Play({oneShot, volume * volumeScale * BusVolume(), pitch * BusPitch(), false, 0.0f});
    if (!id) return;
    DuckFor(oneShot);
    m_oneShots[static_cast<size_t>(m_oneShotCount)] = id;
    m_oneShotScales[static_cast<size_t>(m_oneShotCount)] = volumeScale;
    ++m_oneShotCount;
}

void AudioSource::Stop() {
    StopVoices();
    m_startTime = 0.0f;
}

bool AudioSource::isPlaying() const {
    const Mixer *mixer = LiveMixer();
    return m_voice && mixer && mixer->IsPlaying(m_voice);
}

int AudioSource::playingOneShots() const {
    const Mixer *mixer = LiveMixer();
    if (!mixer) return 0;
    int n = 0;
    // Ended one-shots stay in the array until the next StepVoices, so the mixer is asked about
    // each.
    for (int i = 0; i < m_oneShotCount; ++i) n += mixer->IsPlaying(m_oneShots[static_cast<size_t>(i)]) ? 1 : 0;
    return n;
}

float AudioSource::time() const { return isPlaying() ? LiveMixer()->Time(m_voice) : m_startTime; }

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    // Without a clip there is no upper limit to apply yet.
    if (clip) seconds = std::min(seconds, clip->length());
    if (isPlaying()) LiveMixer()->SetTime(m_voice, seconds);
    else m_startTime = seconds;
}

void AudioSource::OnEnable() {
    AudioSystem::Of(scene()).Add(*this);
    if (!playOnAwake) return;
    // Code that adds a source sets its clip after OnEnable; Start gives it a second chance.
    if (clip) Play();
    else m_awakePending = true;
}

void AudioSource::Start() {
    if (m_awakePending && playOnAwake && clip && isActiveAndEnabled()) Play();
    // Cleared whether or not it played: a clip set after Start needs an explicit Play.
    m_awakePending = false;
}

void AudioSource::OnDisable() {
    StopVoices();
    m_awakePending = false;
    // GetSystem, unlike AudioSystem::Of, does not create a system merely to leave it.
    if (AudioSystem *system = scene().GetSystem<AudioSystem>()) system->Remove(*this);
}

void AudioSource::StepVoices(float dt) {
    Mixer *mixer = LiveMixer();
    if (!mixer) {
        m_voice = 0;
        m_oneShotCount = 0;
        return;
    }
    const float busVolume = BusVolume();
    const float sendVolume = volume * busVolume;
    const float sendPitch = pitch * BusPitch();
    const bool volumeChanged = sendVolume != m_sentVolume;
    const bool pitchChanged = sendPitch != m_sentPitch;
    if (m_voice) {
        if (volumeChanged) mixer->SetVolume(m_voice, sendVolume);
        if (pitchChanged) mixer->SetPitch(m_voice, sendPitch);
        if (loop != m_sentLoop) mixer->SetLoop(m_voice, loop);
        mixer->AdvanceGameTime(m_voice, dt);
        if (!mixer->IsPlaying(m_voice)) m_voice = 0;
    }
    m_sentVolume = sendVolume;
    m_sentPitch = sendPitch;
    m_sentLoop = loop;
    int kept = 0;
    for (int i = 0; i < m_oneShotCount; ++i) {
        const VoiceId id = m_oneShots[static_cast<size_t>(i)];
        const float scale = m_oneShotScales[static_cast<size_t>(i)];
        if (volumeChanged) mixer->SetVolume(id, sendVolume * scale);
        if (pitchChanged) mixer->SetPitch(id, sendPitch);
        mixer->AdvanceGameTime(id, dt);
        if (!mixer->IsPlaying(id)) continue;
        m_oneShots[static_cast<size_t>(kept)] = id;
        m_oneShotScales[static_cast<size_t>(kept)] = scale;
        ++kept;
    }
    m_oneShotCount = kept;
}

ARENA_DESCRIBED(AudioSource)

}  // namespace arena
