// The effects and music buses: each volume reaches only its own sounds, and a big sound ducks the music
// for its length and lets it back up.
#include "platform/audio/AudioMix.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace arena {
namespace {

AudioClipHandle Clip(float seconds, bool ducks = false) {
    auto clip = std::make_shared<AudioClip>(ducks ? "boom" : "tick", 1000, 1,
                                            std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
    clip->ducksMusic = ducks;
    return clip;
}

class AudioMixTest : public ::testing::Test {
protected:
    NullMixer mixer;
    TestScene world;
    AudioSource *music = nullptr;
    AudioSource *effects = nullptr;

    void SetUp() override {
        Mixer::SetCurrent(&mixer);
        AudioMix::Reset();
        music = &world.CreateWith<AudioSource>("Music");
        music->music = true;
        music->loop = true;
        music->volume = 0.5f;
        music->clip = Clip(8.0f);
        music->Play();
        effects = &world.CreateWith<AudioSource>("Effects");
        world.RunFrames(1);
    }
    void TearDown() override {
        Mixer::SetCurrent(nullptr);
        AudioMix::Reset();
    }
    float MusicVolume() const {
        for (const NullMixer::VoiceInfo &v : mixer.Voices())
            if (v.loop) return v.volume;
        return -1.0f;
    }
};

TEST_F(AudioMixTest, EachBusVolumeScalesOnlyItsOwnSounds) {
    AudioMix::musicVolume = 0.4f;
    AudioMix::effectsVolume = 0.25f;
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f * 0.4f) << "a playing loop follows the setting at the end of the frame";
    effects->volume = 0.8f;
    effects->PlayOneShot(Clip(1.0f), 0.5f);
    float oneShot = -1.0f;
    for (const NullMixer::VoiceInfo &v : mixer.Voices())
        if (!v.loop) oneShot = v.volume;
    EXPECT_FLOAT_EQ(oneShot, 0.8f * 0.5f * 0.25f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f * 0.4f);
}

TEST_F(AudioMixTest, ABigSoundDucksTheMusicForItsLengthThenItComesBack) {
    effects->PlayOneShot(Clip(0.5f));
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f) << "an ordinary sound leaves the music alone";

    effects->PlayOneShot(Clip(0.5f, true));
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f * AudioMix::kDuckLevel);
    world.RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f * AudioMix::kDuckLevel) << "held while the blast sounds";
    world.RunSeconds(0.1f + AudioMix::kDuckRelease / 2.0f);
    const float halfway = MusicVolume();
    EXPECT_GT(halfway, 0.5f * AudioMix::kDuckLevel);
    EXPECT_LT(halfway, 0.5f);
    world.RunSeconds(AudioMix::kDuckRelease);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
}

TEST_F(AudioMixTest, ALongRumbleDucksNoLongerThanTheHoldLimit) {
    effects->PlayOneShot(Clip(9.0f, true));
    world.RunSeconds(AudioMix::kDuckHoldMax + AudioMix::kDuckRelease + 0.1f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
}

}  // namespace
}  // namespace arena
