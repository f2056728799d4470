// The device mixer's core, driven without a device: the game thread's calls, then Render as the audio
// thread would call it.
#include "platform/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace arena {
namespace {

// Used for the device and, by default, for the clips, so that at pitch 1 one output frame takes
// one clip frame.
constexpr int kRate = 48000;
// The yardstick for the step limits below: a straight ramp from 0 to 1 moves by 1/192, about
// 0.0052, per frame.
constexpr int kRampFrames = static_cast<int>(VoiceMixer::kRampSeconds * kRate);  // 192

// Each sample has the same level, so any movement in the output comes from the mixer and not from
// the clip.
AudioClipHandle Constant(float level, float seconds, int rate = kRate, int channels = 1) {
    const size_t frames = static_cast<size_t>(seconds * static_cast<float>(rate));
    return std::make_shared<const AudioClip>("constant", rate, channels,
                                             std::vector<float>(frames * static_cast<size_t>(channels), level));
}

AudioClipHandle Sine(float freq, float seconds, float level = 1.0f, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = level * std::sin(6.2831853f * freq * static_cast<float>(i) / static_cast<float>(rate));
    return std::make_shared<const AudioClip>("sine", rate, 1, std::move(s));
}

/// Renders in device-sized buffers and keeps the left channel (and the right one, for stereo checks).
class Output {
public:
    // Keeps only a reference, so the mixer has to be declared before the Output and outlive it.
    explicit Output(VoiceMixer &mixer) : m_mixer(mixer) {}
    // Each call appends, so indexes into left and right run on across calls: after Render(1000),
    // the next call starts at left[1000].
    void Render(int frames, int buffer = 256) {
        std::vector<float> out(2 * static_cast<size_t>(buffer));
        for (int done = 0; done < frames; done += buffer) {
            // The last buffer may be short: 1000 frames are three buffers of 256 and one of 232.
            const int n = std::min(buffer, frames - done);
            m_mixer.Render(out.data(), n);
            for (int i = 0; i < n; ++i) {
                left.push_back(out[2 * static_cast<size_t>(i)]);
                right.push_back(out[2 * static_cast<size_t>(i) + 1]);
            }
        }
    }
    // Largest change between neighbouring left samples, also across buffer borders, where a gain
    // that isn't carried over would show as a jump. With from at 0, the very first sample is
    // measured against silence.
    float LargestStep(size_t from = 0) const {
        float step = 0.0f;
        float previous = from == 0 ? 0.0f : left[from - 1];  // the device was silent before
        for (size_t i = from; i < left.size(); ++i) {
            step = std::max(step, std::fabs(left[i] - previous));
            previous = left[i];
        }
        return step;
    }
    std::vector<float> left, right;

private:
    VoiceMixer &m_mixer;
};

TEST(VoiceMixerTest, ASoundStartsAndStopsOnARampWithoutAJump) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    // A constant level is the worst case for clicks: without ramps it would jump straight to 0.5 and back.
    const VoiceId id = mixer.Play({Constant(1.0f, 1.0f), 0.5f});
    out.Render(1000);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));  // stopped for the game at once
    out.Render(1000);

    // A ramp to 0.5 over 192 frames moves about 0.0026 per frame, and 5% is left for rounding.
    const float bound = 0.5f / kRampFrames * 1.05f;
    EXPECT_LE(out.LargestStep(), bound);
    EXPECT_NEAR(out.left[kRampFrames + 10], 0.5f, 1e-4f);
    EXPECT_LT(out.left[kRampFrames / 2], 0.3f);  // half way up the ramp, not full at once
    EXPECT_NEAR(out.left[999], 0.5f, 1e-4f);
    // The stop came at frame 1000, so the ramp is over by frame 1192; two frames are spare.
    EXPECT_EQ(out.left[1000 + kRampFrames + 2], 0.0f);
    // The voice counts as stopped for the game at once, but its slot is only given back when the
    // fade has been rendered.
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST(VoiceMixerTest, AOneShotFadesOverItsLastMillisecondsInsteadOfStoppingDead) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    const VoiceId id = mixer.Play({Constant(0.8f, 0.05f)});  // 2400 frames
    out.Render(3000);
    EXPECT_LE(out.LargestStep(), 0.8f / kRampFrames * 1.05f);
    // The fade must not begin before the last 192 frames: it starts at frame 2208, and this is
    // frame 2203.
    EXPECT_GT(out.left[2400 - kRampFrames - 5], 0.79f);
    EXPECT_EQ(out.left[2400], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(id));
    // An id whose voice has ended reads as time 0.
    EXPECT_EQ(mixer.Time(id), 0.0f);
}

TEST(VoiceMixerTest, AVolumeChangeGlidesInsteadOfJumping) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    const VoiceId id = mixer.Play({Constant(1.0f, 1.0f), 0.2f});
    out.Render(500);
    mixer.SetVolume(id, 0.7f);
    out.Render(500);
    EXPECT_LE(out.LargestStep(), 1.0f / kRampFrames * 1.05f);
    // A straight glide from 0.2 to 0.7 would be at 0.325 after 48 of its 192 frames.
    EXPECT_LT(out.left[500 + kRampFrames / 4], 0.6f);  // still on its way a millisecond later
    EXPECT_NEAR(out.left.back(), 0.7f, 1e-4f);
}

TEST(VoiceMixerTest, ASeekFadesOutJumpsAndFadesBackIn) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    // A ramp clip: its value is half its position, so a jump in position would be a jump in the output.
    std::vector<float> ramp(kRate);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f * static_cast<float>(i) / kRate;
    const VoiceId id = mixer.Play({std::make_shared<const AudioClip>("ramp", kRate, 1, ramp)});
    out.Render(4800);
    // At this point the clip is at 0.1 s with a value of 0.05, and at 0.9 s it has 0.45, so a bare
    // jump would be a step of 0.4.
    mixer.SetTime(id, 0.9f);
    EXPECT_FLOAT_EQ(mixer.Time(id), 0.9f);  // where it is going, before the audio thread got there
    out.Render(1000);
    EXPECT_LE(out.LargestStep(), 0.5f / kRampFrames * 1.1f);
    // The old position plays on while it fades out, which takes 192 of the 1000 frames. The other
    // 808 run from 0.9 s, ending near 0.9168 s.
    EXPECT_NEAR(mixer.Time(id), 0.9f + (1000.0f - kRampFrames) / kRate, 2e-4f);
    EXPECT_NEAR(out.left.back(), 0.5f * (0.9f + (1000.0f - kRampFrames) / kRate), 1e-3f);
}

TEST(VoiceMixerTest, TheSumIsSoftClippedWithinFullScale) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    // The 24 tones could add up to 21.6, so only the soft clip keeps the output within 1.
    for (int i = 0; i < 24; ++i) mixer.Play({Sine(220.0f + 7.0f * i, 0.5f, 0.9f)});
    out.Render(12000);
    float peak = 0.0f;
    for (size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_LE(std::fabs(out.left[i]), 1.0f) << i;
        ASSERT_LE(std::fabs(out.right[i]), 1.0f) << i;
        peak = std::max(peak, std::fabs(out.left[i]));
    }
    EXPECT_GT(peak, 0.95f);  // loud, bent towards full scale rather than cut
}

TEST(VoiceMixerTest, TheSoftClipIsLinearBelowItsKneeSmoothAboveAndNeverPastFullScale) {
    for (float x : {0.0f, 0.1f, -0.5f, VoiceMixer::kSoftClipKnee, -VoiceMixer::kSoftClipKnee})
        EXPECT_FLOAT_EQ(VoiceMixer::SoftClip(x), x);
    float previous = 0.0f;
    // Each value is compared with the one before it, which checks the direction and the slope
    // along the whole curve, from the linear part to far past full scale.
    for (float x = 0.0f; x < 20.0f; x += 0.001f) {
        const float y = VoiceMixer::SoftClip(x);
        ASSERT_GE(y, previous) << x;                     // never folds back
        ASSERT_LE(y - previous, 0.001f * 1.0001f) << x;  // never steeper than the linear part: no kink
        ASSERT_LE(y, 1.0f) << x;
        EXPECT_FLOAT_EQ(VoiceMixer::SoftClip(-x), -y);
        previous = y;
    }
    EXPECT_GT(VoiceMixer::SoftClip(1.5f), 0.95f);
}

TEST(VoiceMixerTest, TimeFollowsTheDeviceAndPitchInClipSeconds) {
    struct Case {
        const char *what;
        int clipRate;
        float pitch;
        float expected;  // clip seconds after 0.25 s of device time
    };
    // The expected time is 0.25 s times the pitch. The clip's rate doesn't enter into it, because
    // time is counted in seconds of the clip and not in frames.
    const Case cases[] = {
        {"same rate", kRate, 1.0f, 0.25f},
        {"double pitch", kRate, 2.0f, 0.5f},
        {"half pitch", kRate, 0.5f, 0.125f},
        {"a clip at another rate plays at its own speed", 22050, 1.0f, 0.25f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VoiceMixer mixer(kRate);
        Output out(mixer);
        // At 2 s the clip is long enough not to end even at double pitch.
        const VoiceId id = mixer.Play({Constant(0.1f, 2.0f, c.clipRate), 1.0f, c.pitch});
        EXPECT_EQ(mixer.Time(id), 0.0f);
        out.Render(kRate / 4);
        EXPECT_NEAR(mixer.Time(id), c.expected, 1e-3f);
    }
}

TEST(VoiceMixerTest, ALoopWrapsAndAOneShotEnds) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    const VoiceId looping = mixer.Play({Constant(0.1f, 0.1f), 1.0f, 1.0f, true});
    const VoiceId once = mixer.Play({Constant(0.1f, 0.1f)});
    out.Render(kRate / 4);
    EXPECT_TRUE(mixer.IsPlaying(looping));
    // In 0.25 s the loop goes twice through its 0.1 s and stands 0.05 s into the third round.
    EXPECT_NEAR(mixer.Time(looping), 0.05f, 1e-3f);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
    mixer.SetLoop(looping, false);
    // With looping off, the voice has 0.05 s left, so 0.1 s is enough to end it.
    out.Render(kRate / 10);
    EXPECT_FALSE(mixer.IsPlaying(looping));
}

TEST(VoiceMixerTest, StereoClipsKeepTheirSidesAndMonoPlaysOnBoth) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    std::vector<float> lr(2 * 4800);
    for (size_t i = 0; i < lr.size(); i += 2) lr[i] = 0.5f, lr[i + 1] = -0.25f;
    mixer.Play({std::make_shared<const AudioClip>("lr", kRate, 2, lr)});
    mixer.Play({Constant(0.1f, 0.1f)});
    out.Render(1000);
    // 0.5 + 0.1 on the left and -0.25 + 0.1 on the right, read after the start ramp. The plain sum
    // only holds while it stays below the knee of the soft clip.
    EXPECT_NEAR(out.left[500], 0.6f, 1e-4f);
    EXPECT_NEAR(out.right[500], -0.15f, 1e-4f);
}

TEST(VoiceMixerTest, AnIdOfAnEndedVoiceNeverReachesTheNextVoiceInItsSlot) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    const VoiceId old = mixer.Play({Constant(0.1f, 0.01f)});
    out.Render(1000);
    ASSERT_FALSE(mixer.IsPlaying(old));
    const VoiceId fresh = mixer.Play({Constant(0.1f, 1.0f)});
    ASSERT_NE(fresh, old);
    // Either of these calls would silence the new voice if the old id still reached it.
    mixer.Stop(old);
    mixer.SetVolume(old, 0.0f);
    out.Render(1000);
    EXPECT_TRUE(mixer.IsPlaying(fresh));
    EXPECT_NEAR(out.left.back(), 0.1f, 1e-4f);
}

TEST(VoiceMixerTest, PastTheVoiceLimitTheOldestOneShotMakesRoom) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    std::vector<VoiceId> ids;
    // The ids are kept in the order of starting, so ids[0] is the oldest. The tiny level keeps the
    // sum of all voices low.
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ids.push_back(mixer.Play({Constant(0.001f, 1.0f)}));
    out.Render(256);
    EXPECT_EQ(mixer.activeVoiceCount(), Mixer::kMaxVoices);
    EXPECT_EQ(mixer.Play({Constant(0.001f, 1.0f)}), 0u);  // refused now, the oldest fades out
    EXPECT_FALSE(mixer.IsPlaying(ids[0]));
    EXPECT_TRUE(mixer.IsPlaying(ids[1]));
    // Longer than the 192 frames of the fade, after which the slot is free for the next Play.
    out.Render(512);
    EXPECT_NE(mixer.Play({Constant(0.001f, 1.0f)}), 0u);
    EXPECT_EQ(mixer.activeVoiceCount(), Mixer::kMaxVoices);
}

TEST(VoiceMixerTest, AVoiceStoppedBeforeTheAudioThreadSawItMakesNoSound) {
    VoiceMixer mixer(kRate);
    Output out(mixer);
    mixer.Stop(mixer.Play({Constant(1.0f, 1.0f)}));
    out.Render(512);
    // At most one step of the ramp may be heard.
    EXPECT_LE(*std::max_element(out.left.begin(), out.left.end()), 1.0f / kRampFrames);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST(VoiceMixerTest, TheGameThreadCanPlayAndStopWhileTheAudioThreadRenders) {
    VoiceMixer mixer(kRate);
    std::atomic<bool> done{false};
    std::atomic<int> buffers{0};
    std::atomic<bool> outOfRange{false};
    // This thread only sets atomics, and the test checks them after the join. Nothing between here
    // and the join may leave the test early, because destroying a thread that is still joinable
    // ends the program.
    std::thread audio([&] {
        std::vector<float> out(2 * 128);
        while (!done.load()) {
            mixer.Render(out.data(), 128);
            // Written as a negated comparison so that NaN, which compares false with everything,
            // counts as out of range too.
            for (float s : out)
                if (!(std::fabs(s) <= 1.0f)) outOfRange = true;
            buffers.fetch_add(1);
        }
    });
    const AudioClipHandle shortClip = Sine(440.0f, 0.01f);
    const AudioClipHandle longClip = Sine(330.0f, 5.0f);
    std::vector<VoiceId> loops;
    for (int round = 0; round < 2000; ++round) {
        mixer.Play({shortClip, 0.3f});
        if (round % 50 == 0) loops.push_back(mixer.Play({longClip, 0.3f, 1.0f, true}));
        if (round % 70 == 0 && !loops.empty()) {
            // In round 0 the loop is stopped right after it was started, possibly before the audio
            // thread has rendered it.
            mixer.Stop(loops.front());
            loops.erase(loops.begin());
        }
        if (round % 10 == 0) std::this_thread::yield();
    }
    // Loops don't end by themselves, so any left over would keep the voice count above 0.
    for (VoiceId id : loops) mixer.Stop(id);
    const int seen = buffers.load();
    while (buffers.load() < seen + 100) std::this_thread::yield();  // > 10 ms of audio: every fade is over
    done = true;
    audio.join();
    EXPECT_FALSE(outOfRange.load());
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

}  // namespace
}  // namespace arena
