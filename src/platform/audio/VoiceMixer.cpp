#include "platform/audio/VoiceMixer.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace arena {

namespace {

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Packs all three into one word so the game can never pair one voice's end with another's
// generation. Only 31 bits remain for the generation; a higher bit would be shifted out and the
// comparison in Live would fail. Generation 3, ended, at 0 s gives 0x700000000.
std::uint64_t PackReport(std::uint32_t generation, bool ended, float seconds) {
    return std::uint64_t(generation) << 33 | std::uint64_t(ended ? 1 : 0) << 32 | Bits(seconds);
}
std::uint32_t ReportGeneration(std::uint64_t r) { return static_cast<std::uint32_t>(r >> 33); }
bool ReportEnded(std::uint64_t r) { return (r >> 32 & 1u) != 0; }
float ReportSeconds(std::uint64_t r) { return FromBits(static_cast<std::uint32_t>(r)); }

}  // namespace

VoiceMixer::VoiceMixer(int outputRate) : m_rate(std::max(1, outputRate)) {}

void VoiceMixer::SetOutputRate(int rate) { m_rate = std::max(1, rate); }

float VoiceMixer::SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kSoftClipKnee) return x;
    const float over = (a - kSoftClipKnee) / (1.0f - kSoftClipKnee);
    return std::copysign(kSoftClipKnee + (1.0f - kSoftClipKnee) * std::tanh(over), x);
}

// ---- game thread ----------------------------------------------------------------------------------

const VoiceMixer::Claim *VoiceMixer::Live(VoiceId id) const {
    const int slot = SlotOf(id);
    if (id == 0 || slot >= kMaxVoices) return nullptr;
    const Claim &c = m_claims[static_cast<size_t>(slot)];
    if (!c.claimed || c.stopSent || c.generation != GenerationOf(id)) return nullptr;
    const std::uint64_t r = m_mail[static_cast<size_t>(slot)].report.load(std::memory_order_acquire);
    // An ended report from the slot's previous voice may still be lying here, so the flag counts
    // only when the generation matches.
    if (ReportGeneration(r) == c.generation && ReportEnded(r)) return nullptr;
    return &c;
}

void VoiceMixer::Reclaim(int slot) {
    ARENA_ASSERT(slot >= 0 && slot < kMaxVoices, "a voice slot lies inside the mixer's table");
    Claim &c = m_claims[static_cast<size_t>(slot)];
    if (!c.claimed) return;
    const std::uint64_t r = m_mail[static_cast<size_t>(slot)].report.load(std::memory_order_acquire);
    if (ReportGeneration(r) != c.generation || !ReportEnded(r)) return;
    c.claimed = false;
    c.clip.reset();
}

// Returns 0 for an empty clip or when all slots are taken. Refusing empty clips also lets MixVoice
// rely on at least one frame.
VoiceId VoiceMixer::Play(const VoiceParams &params) {
    if (!params.clip || params.clip->frames() == 0) return 0;
    int slot = -1;
    for (int s = 0; s < kMaxVoices && slot < 0; ++s) {
        Reclaim(s);
        if (!m_claims[static_cast<size_t>(s)].claimed) slot = s;
    }
    if (slot < 0) {
        // Out of voices: fade the oldest one-shot out; its slot is free a few milliseconds later.
        int oldest = -1;
        for (int s = 0; s < kMaxVoices; ++s) {
            const Claim &c = m_claims[static_cast<size_t>(s)];
            // Looping voices are never cut, and voices already fading are passed over, so repeated
            // calls stop different ones.
            if (!c.stopSent && !c.loop && (oldest < 0 || c.started < m_claims[static_cast<size_t>(oldest)].started))
                oldest = s;
        }
        if (oldest >= 0) Stop(MakeId(oldest, m_claims[static_cast<size_t>(oldest)].generation));
        Log::WarningOnce("audio.voices", "audio: more than 64 sounds at once; the newest are dropped, the oldest cut");
        return 0;
    }
    Claim &c = m_claims[static_cast<size_t>(slot)];
    Mailbox &m = m_mail[static_cast<size_t>(slot)];
    const AudioClip &clip = *params.clip;
    const float start = std::clamp(params.time, 0.0f, clip.length());
    c.clip = params.clip;
    // The new generation makes ids handed out earlier for this slot stale.
    c.generation = NextGeneration(c.generation);
    c.claimed = true;
    c.stopSent = false;
    c.loop = params.loop;
    c.startTime = start;
    // Time returns seekTime while seekDone lags behind, which can happen here if the previous
    // voice ended before making its seek.
    c.seekTime = start;
    c.started = ++m_plays;

    m.samples = clip.samples().data();
    m.frames = static_cast<std::uint32_t>(clip.frames());
    m.channels = static_cast<std::uint32_t>(clip.channels());
    m.clipRate = clip.sampleRate();
    m.startFrame = static_cast<double>(start) * clip.sampleRate();
    // The seek word may still hold the previous voice's request; starting from its serial keeps it
    // from being replayed.
    m.seekSerialAtStart = c.seekSerial;
    m.volume.store(std::max(0.0f, params.volume), std::memory_order_relaxed);
    m.pitch.store(params.pitch, std::memory_order_relaxed);
    m.loop.store(params.loop, std::memory_order_relaxed);
    // Must stay the last store: its release makes the fields above visible to PickUp.
    m.startGeneration.store(c.generation, std::memory_order_release);
    return MakeId(slot, c.generation);
}

void VoiceMixer::Stop(VoiceId id) {
    if (!Live(id)) return;
    const int slot = SlotOf(id);
    m_claims[static_cast<size_t>(slot)].stopSent = true;
    // Naming the generation keeps a late stop from hitting the slot's next voice.
    m_mail[static_cast<size_t>(slot)].stopGeneration.store(GenerationOf(id), std::memory_order_release);
}

bool VoiceMixer::IsPlaying(VoiceId id) const { return Live(id) != nullptr; }

float VoiceMixer::Time(VoiceId id) const {
    const Claim *c = Live(id);
    if (!c) return 0.0f;
    const Mailbox &m = m_mail[static_cast<size_t>(SlotOf(id))];
    // A seek the audio thread has not made yet: report where the voice is going to be.
    if (m.seekDone.load(std::memory_order_acquire) != c->seekSerial) return c->seekTime;
    const std::uint64_t r = m.report.load(std::memory_order_acquire);
    if (ReportGeneration(r) != c->generation) return c->startTime;  // not picked up yet
    return ReportSeconds(r);
}

void VoiceMixer::SetTime(VoiceId id, float seconds) {
    if (!Live(id)) return;
    const int slot = SlotOf(id);
    Claim &c = m_claims[static_cast<size_t>(slot)];
    // A new serial marks a new request even when the time is the same as before.
    c.seekSerial = c.seekSerial + 1;
    c.seekTime = std::clamp(seconds, 0.0f, c.clip->length());
    m_mail[static_cast<size_t>(slot)].seek.store(std::uint64_t(c.seekSerial) << 32 | Bits(c.seekTime),
                                                 std::memory_order_release);
}

void VoiceMixer::SetVolume(VoiceId id, float volume) {
    if (Live(id)) m_mail[static_cast<size_t>(SlotOf(id))].volume.store(std::max(0.0f, volume), std::memory_order_relaxed);
}

void VoiceMixer::SetPitch(VoiceId id, float pitch) {
    if (Live(id)) m_mail[static_cast<size_t>(SlotOf(id))].pitch.store(pitch, std::memory_order_relaxed);
}

void VoiceMixer::SetLoop(VoiceId id, bool loop) {
    if (!Live(id)) return;
    // Play reads this copy when it looks for a voice to cut.
    m_claims[static_cast<size_t>(SlotOf(id))].loop = loop;
    m_mail[static_cast<size_t>(SlotOf(id))].loop.store(loop, std::memory_order_relaxed);
}

int VoiceMixer::activeVoiceCount() const {
    int n = 0;
    for (int s = 0; s < kMaxVoices; ++s)
        if (Live(MakeId(s, m_claims[static_cast<size_t>(s)].generation))) ++n;
    return n;
}

// ---- audio thread ---------------------------------------------------------------------------------

void VoiceMixer::PickUp(int slot) {
    ARENA_ASSERT(slot >= 0 && slot < kMaxVoices, "a voice slot lies inside the mixer's table");
    Mailbox &m = m_mail[static_cast<size_t>(slot)];
    Voice &v = m_voices[static_cast<size_t>(slot)];
    const std::uint32_t generation = m.startGeneration.load(std::memory_order_acquire);
    if (generation == v.generation) return;
    // The game reuses a slot only after this thread reported its voice ended, so nothing is lost here.
    v = Voice{};
    v.generation = generation;
    v.active = true;
    v.samples = m.samples;
    v.frames = m.frames;
    v.channels = m.channels;
    v.clipRate = m.clipRate;
    v.position = std::min(m.startFrame, static_cast<double>(m.frames));
    v.seekSerial = m.seekSerialAtStart;
    v.volume = m.volume.load(std::memory_order_relaxed);
}

void VoiceMixer::MixVoice(Voice &v, const Mailbox &m, float *out, int frames) {
    // At 48000 Hz the ramp takes 0.004 * 48000 = 192 frames, so gain moves by 1/192 per frame.
    const float ramp = 1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(m_rate));  // gain per frame
    const float targetVolume = m.volume.load(std::memory_order_relaxed);
    const bool loop = m.loop.load(std::memory_order_relaxed);
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device advances 0.5 at pitch 1.
    // Negative pitch counts as 0, which holds the position.
    const double step = v.clipRate * std::max(0.0f, m.pitch.load(std::memory_order_relaxed)) / m_rate;
    const double rampFrames = 1.0 / ramp;
    const double length = v.frames;

    for (int i = 0; i < frames; ++i) {
        // Stop and seek share the fade-out, and a stop wins if both are pending. A voice still at
        // gain 0 stops or jumps on its first frame.
        if (v.stopping || v.seekPending) {
            v.gain -= ramp;
            if (v.gain <= 0.0f) {
                v.gain = 0.0f;
                if (v.stopping) {
                    v.active = false;
                    return;
                }
                v.position = v.seekFrame;
                v.seekPending = false;
            }
        } else if (v.gain < 1.0f) {
            v.gain = std::min(1.0f, v.gain + ramp);
        }
        if (v.volume != targetVolume)
            v.volume = v.volume < targetVolume ? std::min(targetVolume, v.volume + ramp)
                                               : std::max(targetVolume, v.volume - ramp);

        // A start at the very end puts position at v.frames, one past the last frame, hence the
        // limit.
        const std::uint32_t i0 = std::min(static_cast<std::uint32_t>(v.position), v.frames - 1);
        // A loop blends its last frame into frame 0 to close the seam; a one-shot repeats its last
        // frame.
        const std::uint32_t i1 = i0 + 1 < v.frames ? i0 + 1 : (loop ? 0 : i0);
        const float frac = static_cast<float>(v.position - i0);
        float left, right;
        if (v.channels == 1) {
            const float a = v.samples[i0], b = v.samples[i1];
            left = right = a + (b - a) * frac;
        } else {
            const float *a = v.samples + 2 * i0, *b = v.samples + 2 * i1;
            left = a[0] + (b[0] - a[0]) * frac;
            right = a[1] + (b[1] - a[1]) * frac;
        }
        // A one-shot fades over its last few milliseconds, so a WAV cut off mid-wave does not click.
        float endGain = 1.0f;
        if (!loop && step > 0.0) {
            // Measured in output frames, so the fade lasts equally long at any pitch. With 96 of
            // 192 ramp frames left, endGain is 0.5.
            const double framesLeft = (length - v.position) / step;
            if (framesLeft < rampFrames) endGain = static_cast<float>(std::max(0.0, framesLeft / rampFrames));
        }
        const float g = v.gain * v.volume * endGain;
        out[2 * i] += left * g;
        out[2 * i + 1] += right * g;

        v.position += step;
        if (v.position >= length) {
            if (!loop) {
                v.active = false;
                return;
            }
            // Keeps the overshoot, even past several lengths: with 100 frames, 250.5 becomes 50.5.
            v.position = std::fmod(v.position, length);
        }
    }
}

void VoiceMixer::Render(float *out, int frames) {
    // Voices add to the buffer, so it must start silent.
    std::fill(out, out + 2 * static_cast<size_t>(std::max(0, frames)), 0.0f);
    for (int s = 0; s < kMaxVoices; ++s) {
        PickUp(s);
        Voice &v = m_voices[static_cast<size_t>(s)];
        Mailbox &m = m_mail[static_cast<size_t>(s)];
        if (!v.active) continue;
        if (m.stopGeneration.load(std::memory_order_acquire) == v.generation) v.stopping = true;
        const std::uint64_t seek = m.seek.load(std::memory_order_acquire);
        // A newer seek during the fade just replaces the target; the fade carries on.
        if (static_cast<std::uint32_t>(seek >> 32) != v.seekSerial) {
            v.seekSerial = static_cast<std::uint32_t>(seek >> 32);
            v.seekFrame = std::clamp(static_cast<double>(FromBits(static_cast<std::uint32_t>(seek))) * v.clipRate, 0.0,
                                     static_cast<double>(v.frames) - 1.0);
            v.seekPending = true;
        }
        MixVoice(v, m, out, frames);
        const float seconds = v.active ? static_cast<float>(v.position / v.clipRate) : 0.0f;
        m.report.store(PackReport(v.generation, !v.active, seconds), std::memory_order_release);
        // Stored after the report, because Time reads seekDone first: seeing the new serial
        // guarantees a position from after the jump.
        if (!v.seekPending) m.seekDone.store(v.seekSerial, std::memory_order_release);
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = SoftClip(out[i]);
}

}  // namespace arena
