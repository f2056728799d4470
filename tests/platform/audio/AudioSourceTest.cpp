// AudioSource on the null mixer: what a source reports while the game runs, and when its sounds end.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullMixer.h"
#include "support/LogCapture.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace arena {
namespace {

// Drives AudioSource through scene frames on a NullMixer and checks both sides: what the source
// reports and which voices the mixer holds. Clip builds silent clips of a chosen length, and the
// fixture makes its own mixer the current one before a test creates sources with Source. Sounds
// advance only when RunFrames steps the scene, at 60 frames to the second, so expected times are
// frame counts divided by 60. Play, PlayOneShot, Stop and SetTime show their effect at once, while
// changes to volume, pitch and loop reach running voices at the end of a frame.
AudioClipHandle Clip(float seconds, const char *name = "clip") {
    constexpr int kRate = 1000;  // the null mixer only reads the length
    return std::make_shared<const AudioClip>(name, kRate, 1,
                                             std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f));
}

/// A scene whose sources play on a null mixer of the test's own, so voice counts are the test's alone.
class AudioSourceTest : public ::testing::Test {
protected:
    // Declared before the scene so that it is destroyed after it: sources torn down with the scene
    // still find the mixer their voices are on.
    NullMixer mixer;
    TestScene world;

    void SetUp() override { Mixer::SetCurrent(&mixer); }
    // Clears the current mixer while the member is still alive, so the global pointer does not
    // outlast it.
    void TearDown() override { Mixer::SetCurrent(nullptr); }

    // The clip and loop flag are set after CreateWith returns, so the source is already in the
    // scene, without a clip, when they arrive. A parent is needed only by tests that act on the
    // source's parent object.
    AudioSource &Source(AudioClipHandle clip, bool loop = false, SceneObject *parent = nullptr) {
        AudioSource &s = world.CreateWith<AudioSource>("Speaker", parent);
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
};

TEST_F(AudioSourceTest, TimeAdvancesWithGameTimeAndPitch) {
    AudioSource &normal = Source(Clip(2.0f));
    AudioSource &fast = Source(Clip(2.0f));
    fast.pitch = 2.0f;
    normal.Play();
    fast.Play();
    EXPECT_EQ(normal.time(), 0.0f);
    // Half a second of game time; at pitch 2 the same frames cover a full second of the clip.
    world.RunFrames(30);
    EXPECT_NEAR(normal.time(), 0.5f, 1e-4f);
    EXPECT_NEAR(fast.time(), 1.0f, 1e-4f);
    EXPECT_TRUE(normal.isPlaying());
}

TEST_F(AudioSourceTest, AOneShotClipStopsAtItsEnd) {
    AudioSource &s = Source(Clip(0.25f));
    s.Play();
    world.RunFrames(14);  // 0.233 s
    EXPECT_TRUE(s.isPlaying());
    world.RunFrames(1);   // 0.25 s
    EXPECT_FALSE(s.isPlaying());
    // A sound that ran out reads as time zero, not as the clip's length.
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndKeepsPlaying) {
    AudioSource &s = Source(Clip(0.25f), true);
    s.Play();
    world.RunFrames(36);  // 0.6 s
    EXPECT_TRUE(s.isPlaying());
    // Two full passes take 0.5 s of the 0.6 s, which leaves 0.1 s into the third.
    EXPECT_NEAR(s.time(), 0.1f, 1e-3f);
    s.loop = false;        // reaches the voice at the end of the frame: this pass is its last
    // The last pass has 0.15 s left, nine frames, so twelve carry it past the end with some to
    // spare.
    world.RunFrames(12);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheMainSound) {
    const AudioClipHandle music = Clip(10.0f, "music");
    AudioSource &s = Source(music);
    s.Play();
    world.RunFrames(6);
    const float before = s.time();
    s.PlayOneShot(Clip(0.2f, "hit"));
    s.PlayOneShot(Clip(0.5f, "hit2"), 0.5f);
    // The main sound and the two one-shots each have a voice of their own.
    EXPECT_EQ(mixer.activeVoiceCount(), 3);
    EXPECT_EQ(s.playingOneShots(), 2);
    EXPECT_EQ(s.clip, music);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), before);
    world.RunFrames(18);  // 0.3 s: the short one is over
    EXPECT_EQ(s.playingOneShots(), 1);
    EXPECT_NEAR(s.time(), before + 0.3f, 1e-4f);
    // The one-shots have now run for 0.6 s, past the 0.5 s of the longer one; only the main
    // sound's voice is left.
    world.RunFrames(18);
    EXPECT_EQ(s.playingOneShots(), 0);
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

TEST_F(AudioSourceTest, IsPlayingReportsTheMainSoundOnlyNotItsOneShots) {
    // A one-shot brings its own clip, so a source without a main clip can still play it.
    AudioSource &s = Source(nullptr);
    s.PlayOneShot(Clip(1.0f));
    world.RunFrames(3);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playingOneShots(), 1);
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, SoundsPlayAtTheSourceVolumeAndFollowItsChangesAtTheEndOfTheFrame) {
    const AudioClipHandle music = Clip(5.0f, "music");
    const AudioClipHandle hit = Clip(5.0f, "hit");
    AudioSource &s = Source(music, true);
    s.volume = 0.8f;
    s.pitch = 1.5f;
    s.Play();
    s.PlayOneShot(hit, 0.5f);
    // A snapshot in the order the sounds started, main sound first. Later changes show only in a
    // new call to Voices.
    auto voices = mixer.Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, music.get());
    EXPECT_FLOAT_EQ(voices[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_EQ(voices[1].clip, hit.get());
    // A one-shot's own scale multiplies the source volume: 0.8 * 0.5 = 0.4. The scale is kept for
    // its whole life, so after the volume drops to 0.2 the voice plays at 0.1.
    EXPECT_FLOAT_EQ(voices[1].volume, 0.4f);
    EXPECT_FALSE(voices[1].loop);

    s.volume = 0.2f;
    s.pitch = 1.0f;
    EXPECT_FLOAT_EQ(mixer.Voices()[0].volume, 0.8f);  // not yet: the frame is not over
    world.RunFrames(1);
    voices = mixer.Voices();
    EXPECT_FLOAT_EQ(voices[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.1f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.0f);
}

TEST_F(AudioSourceTest, MoreOneShotsThanASourceKeepsCutTheOldest) {
    AudioSource &s = Source(nullptr);
    // Holding the handles keeps the clips alive, so no address is reused and comparing pointers
    // below identifies each clip.
    std::vector<AudioClipHandle> clips;
    for (int i = 0; i < AudioSource::kMaxOneShots + 3; ++i) {
        clips.push_back(Clip(5.0f));
        s.PlayOneShot(clips.back());
    }
    EXPECT_EQ(s.playingOneShots(), AudioSource::kMaxOneShots);
    const auto voices = mixer.Voices();
    ASSERT_EQ(voices.size(), static_cast<size_t>(AudioSource::kMaxOneShots));
    // Three more than the limit were started, so the clips at index 0, 1 and 2 were cut and index
    // 3 is the oldest one left.
    EXPECT_EQ(voices.front().clip, clips[3].get());
    EXPECT_EQ(voices.back().clip, clips.back().get());
}

TEST_F(AudioSourceTest, StopEndsTheMainSoundAndEveryOneShot) {
    AudioSource &s = Source(Clip(3.0f), true);
    s.Play();
    s.PlayOneShot(Clip(3.0f));
    world.RunFrames(10);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playingOneShots(), 0);
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    s.Play();  // and it can start again
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheMainSound) {
    AudioSource &s = Source(Clip(3.0f));
    s.Play();
    world.RunFrames(30);
    s.Play();
    EXPECT_EQ(s.time(), 0.0f);
    // Still one voice: the restart replaces the earlier one and does not layer a second sound over
    // it.
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

TEST_F(AudioSourceTest, SetTimeMovesAPlayingSoundAndPlacesTheStartOfAStoppedOne) {
    AudioSource &s = Source(Clip(2.0f));
    s.SetTime(1.5f);
    EXPECT_FLOAT_EQ(s.time(), 1.5f);
    s.Play();
    world.RunFrames(6);
    // Play starts from the stored 1.5 s and six frames add 0.1 s.
    EXPECT_NEAR(s.time(), 1.6f, 1e-4f);
    s.SetTime(0.25f);
    EXPECT_FLOAT_EQ(s.time(), 0.25f);
    s.SetTime(9.0f);  // past the end: held at the end, so the sound ends on the next step
    world.RunFrames(1);
    EXPECT_FALSE(s.isPlaying());
}

// One way for a source to go away while it plays. The action gets the scene wrapper and the
// source, and may act on the source's parent, so the source must have been created under one.
struct GoneCase {
    const char *what;
    std::function<void(TestScene &, AudioSource &)> make;
};

TEST_F(AudioSourceTest, ASourceThatGoesAwayMidPlayStopsItsSounds) {
    const GoneCase cases[] = {
        {"its object destroyed", [](TestScene &w, AudioSource &s) { w.scene().Destroy(s.gameObject()); }},
        {"the source destroyed", [](TestScene &w, AudioSource &s) { w.scene().Destroy(s); }},
        {"its parent destroyed",
         [](TestScene &w, AudioSource &s) { w.scene().Destroy(s.transform().parent()->gameObject()); }},
        {"the source disabled", [](TestScene &, AudioSource &s) { s.SetEnabled(false); }},
        {"its parent deactivated",
         [](TestScene &, AudioSource &s) { s.transform().parent()->gameObject().SetActive(false); }},
    };
    for (const GoneCase &c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject &parent = world.Create("Rig");
        // Some cases destroy the parent and some leave it. The Ref reads null once the object is
        // gone, so the cleanup below can ask before it destroys what is left.
        const Ref<SceneObject> rig(parent);
        AudioSource &s = Source(Clip(5.0f), true, &parent);
        s.Play();
        s.PlayOneShot(Clip(5.0f));
        world.RunFrames(5);
        ASSERT_EQ(mixer.activeVoiceCount(), 2);
        c.make(world, s);
        // The voice count is read only after a whole frame, so the sounds may end at any point
        // within it.
        world.RunFrames(1);
        EXPECT_EQ(mixer.activeVoiceCount(), 0);
        if (SceneObject *left = rig.Get()) world.scene().Destroy(*left);
        world.RunFrames(1);
    }
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlayAndSaysSo) {
    LogCapture log;
    AudioSource &s = Source(Clip(1.0f));
    s.SetEnabled(false);
    s.Play();
    s.PlayOneShot(Clip(1.0f));
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    // Both calls are counted, since the text "PlayOneShot" also contains "Play".
    EXPECT_EQ(log.CountContaining({"Speaker", "Play", "disabled"}), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAgainAndForACodeSetClipAtStart) {
    AudioSource &s = world.CreateWith<AudioSource>("Speaker");  // enabled before it had a clip
    s.playOnAwake = true;
    s.clip = Clip(5.0f);
    EXPECT_FALSE(s.isPlaying());
    world.RunFrames(1);  // Start
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);
    // Activation restarts the sound at once, without waiting for a frame, and from the beginning
    // rather than from where it was cut.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);

    AudioSource &quiet = world.CreateWith<AudioSource>("Quiet");
    quiet.playOnAwake = false;
    quiet.clip = Clip(5.0f);
    world.RunFrames(1);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, VoicesStayOnTheMixerTheyStartedOn) {
    AudioSource &s = Source(Clip(5.0f));
    s.Play();
    {
        NullMixer other;
        Mixer::SetCurrent(&other);
        // The running voice still advances, six frames for 0.1 s, although its mixer is no longer
        // the current one.
        world.RunFrames(6);
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
        s.PlayOneShot(Clip(1.0f));  // a new sound moves the source over: its old ones stop
        EXPECT_EQ(mixer.activeVoiceCount(), 0);
        EXPECT_EQ(other.activeVoiceCount(), 1);
    }
    // The mixer went away: its voices read as ended, not as a crash.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playingOneShots(), 0);
    // Steps the scene once more with voices that have ended along with their mixer.
    world.RunFrames(1);
}

TEST_F(AudioSourceTest, TheSceneSteppingTheSoundsIsAddedByTheFirstSource) {
    EXPECT_EQ(world.scene().GetSystem<AudioSystem>(), nullptr);
    AudioSource &a = Source(Clip(1.0f));
    AudioSource &b = Source(Clip(1.0f));
    AudioSystem *system = world.scene().GetSystem<AudioSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->sources().size(), 2u);
    a.SetEnabled(false);
    // Disabling takes the source off the list immediately; no frame runs in between.
    EXPECT_EQ(system->sources(), std::vector<AudioSource *>{&b});
}

}  // namespace
}  // namespace arena
