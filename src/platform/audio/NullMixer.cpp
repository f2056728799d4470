/*
 * Stands in for an audio device by keeping a fixed table of voices and moving their clocks by
 * hand. Play fills a slot and returns an id made of the slot index and its generation, and the
 * calls that take an id go through Find, so a finished or replaced voice is ignored. Sound time
 * moves only through AdvanceGameTime, which also ends one-shots and wraps loops. A playing voice
 * holds a clip; playing and clip are set and cleared together.
 */
#include "platform/audio/NullMixer.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace arena {

namespace {

// Frame times are sums of floats: a clip that should end on this frame may fall a hair short.
constexpr double kTimeSlack = 1e-5;  // seconds

}  // namespace

NullMixer::Voice *NullMixer::Find(VoiceId id) {
    return const_cast<Voice *>(static_cast<const NullMixer *>(this)->Find(id));
}

const NullMixer::Voice *NullMixer::Find(VoiceId id) const {
    const int slot = SlotOf(id);
    // Id 0 is what Play returns on failure, so it must not resolve to slot 0. The generation check
    // below rejects an id whose slot has since been given to another sound.
    if (id == 0 || slot >= kMaxVoices) return nullptr;
    const Voice &v = m_voices[static_cast<size_t>(slot)];
    return v.playing && v.generation == GenerationOf(id) ? &v : nullptr;
}

VoiceId NullMixer::Play(const VoiceParams &params) {
    if (!params.clip || params.clip->frames() == 0) return 0;
    Voice *slot = nullptr;
    for (Voice &v : m_voices)
        if (!v.playing) {
            slot = &v;
            break;
        }
    if (!slot) {
        // Out of voices: the oldest one-shot makes room, as a device mixer would.
        for (Voice &v : m_voices)
            if (!v.loop && (!slot || v.started < slot->started)) slot = &v;
        if (!slot) {
            Log::WarningOnce("audio.voices", "audio: all " + std::to_string(kMaxVoices) +
                                                 " voices are looping; a new sound was dropped");
            return 0;
        }
        Log::WarningOnce("audio.steal", "audio: more than " + std::to_string(kMaxVoices) +
                                            " sounds at once; the oldest ones are cut");
    }
    slot->clip = params.clip;
    slot->generation = NextGeneration(slot->generation);
    slot->playing = true;
    slot->volume = std::max(0.0f, params.volume);
    slot->pitch = params.pitch;
    slot->loop = params.loop;
    // A start time outside the clip is pulled to its nearest end: -1 becomes 0, and 3 in a
    // 2-second clip becomes 2.
    slot->time = std::clamp(static_cast<double>(params.time), 0.0, static_cast<double>(params.clip->length()));
    slot->started = ++m_plays;
    return MakeId(static_cast<int>(slot - m_voices.data()), slot->generation);
}

void NullMixer::Stop(VoiceId id) {
    if (Voice *v = Find(id)) {
        v->playing = false;
        // Lets go of the clip at once, rather than holding it until the slot is reused.
        v->clip.reset();
    }
}

bool NullMixer::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

float NullMixer::Time(VoiceId id) const {
    const Voice *v = Find(id);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void NullMixer::SetTime(VoiceId id, float seconds) {
    if (Voice *v = Find(id))
        v->time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
}

void NullMixer::SetVolume(VoiceId id, float volume) {
    if (Voice *v = Find(id)) v->volume = std::max(0.0f, volume);
}

void NullMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice *v = Find(id)) v->pitch = pitch;
}

void NullMixer::SetLoop(VoiceId id, bool loop) {
    if (Voice *v = Find(id)) v->loop = loop;
}

void NullMixer::AdvanceGameTime(VoiceId id, float dt) {
    Voice *v = Find(id);
    if (!v) return;
    const double length = v->clip->length();
    // A negative pitch counts as 0, so the voice stands still instead of running backwards.
    v->time += static_cast<double>(dt) * std::max(0.0f, v->pitch);
    if (v->time + kTimeSlack < length) return;
    if (v->loop) {
        // Keeps the overshoot so a loop stays in step: with a length of 0.5, a time of 0.62
        // becomes 0.12.
        v->time = std::fmod(v->time, length);
        // The slack lets a time just short of the end through, and fmod leaves it there. It
        // becomes 0, or the loop would count as finished again on the next frame.
        if (length - v->time < kTimeSlack) v->time = 0.0;
    } else {
        v->playing = false;
        v->clip.reset();
    }
}

int NullMixer::activeVoiceCount() const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice &v) { return v.playing; }));
}

std::vector<NullMixer::VoiceInfo> NullMixer::Voices() const {
    // Sorts pointers into m_voices, not copies, because the slot index in each id is worked out
    // from the voice's address.
    std::vector<const Voice *> playing;
    for (const Voice &v : m_voices)
        if (v.playing) playing.push_back(&v);
    std::sort(playing.begin(), playing.end(), [](const Voice *a, const Voice *b) { return a->started < b->started; });
    std::vector<VoiceInfo> out;
    for (const Voice *v : playing)
        out.push_back({MakeId(static_cast<int>(v - m_voices.data()), v->generation), v->clip.get(), v->volume, v->pitch,
                       v->loop, static_cast<float>(v->time)});
    return out;
}

}  // namespace arena
