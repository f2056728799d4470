// The SDL mixer on a real SDL audio device (SDL's dummy driver: no sound card needed). Built when the
// test binary links SDL2 (ARENA_HAS_SDL2).
#ifdef ARENA_HAS_SDL2

#include "platform/audio/SdlMixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace arena {
namespace {

// Plays generated tones through SdlMixer on SDL's dummy audio driver and checks that voices
// advance, end and can be cut off by closing the device. SetUp opens a fresh mixer for each test.
// Playback runs in real time outside the test's control, so the tests poll with WaitFor instead of
// stepping frames.
class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, since SDL picks its driver when audio starts; the 1 overrides a
        // value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = SdlMixer::Open(error);
        ASSERT_NE(mixer, nullptr) << error;
    }
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping. False means time ran out.
    template <class Fn>
    bool WaitFor(Fn &&done, double seconds = 3.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::string error;
    std::unique_ptr<SdlMixer> mixer;
};

AudioClipHandle Tone(float seconds) {
    return std::make_shared<const AudioClip>("tone", 44100, 1,
                                             std::vector<float>(static_cast<size_t>(seconds * 44100.0f), 0.25f));
}

TEST_F(SdlMixerTest, TheDevicePlaysAOneShotToItsEnd) {
    EXPECT_EQ(mixer->deviceName(), "dummy");
    EXPECT_GT(mixer->outputRate(), 0);
    const VoiceId id = mixer->Play({Tone(0.15f)});
    ASSERT_NE(id, 0u);
    // The tone lasts 0.15 s and the poll sleeps about 2 ms, so there are many chances to see it
    // under way.
    EXPECT_TRUE(WaitFor([&] { return mixer->Time(id) > 0.0f; })) << "the device never called back";
    EXPECT_TRUE(WaitFor([&] { return !mixer->IsPlaying(id); }));
    EXPECT_EQ(mixer->activeVoiceCount(), 0);
}

TEST_F(SdlMixerTest, ClosingTheDeviceWithVoicesPlayingIsSafe) {
    std::vector<VoiceId> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(mixer->Play({Tone(2.0f), 0.1f, 1.0f, i % 2 == 0}));
    // Waits for the newest voice to advance, so the mixer is destroyed in the middle of real
    // playback.
    EXPECT_TRUE(WaitFor([&] { return mixer->Time(ids.back()) > 0.0f; }));
    EXPECT_EQ(mixer->activeVoiceCount(), 40);
    mixer.reset();
}

// No machine has card 99, so ALSA fails the way it does on a machine without sound, printing a report
// of every step through its own handler unless the mixer has quietened it.
TEST(SdlMixerNoDevice, AFailedOpenSaysWhyInItsErrorAndLeavesStderrQuiet) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99,0", 1);
    char path[] = "/tmp/arena-stderr-XXXXXX";
    const int capture = mkstemp(path);
    ASSERT_GE(capture, 0);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(capture, 2);
    std::string error;
    std::unique_ptr<SdlMixer> mixer = SdlMixer::Open(error);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(capture);
    std::ostringstream printed;
    printed << std::ifstream(path).rdbuf();
    std::remove(path);
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");

    if (mixer) GTEST_SKIP() << "this SDL opened a device for hw:99 (" << mixer->deviceName() << ")";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(printed.str(), "") << "the failed open printed on its own";
}

}  // namespace
}  // namespace arena

#endif  // ARENA_HAS_SDL2
