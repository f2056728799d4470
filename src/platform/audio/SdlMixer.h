#pragma once

#include "platform/audio/VoiceMixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace arena {

/// The app's mixer: the voice mixer fed to SDL's audio device (float stereo). SDL calls Render from its
/// own thread; everything else happens on the game thread.
class SdlMixer : public VoiceMixer {
public:
    static constexpr int kPreferredRate = 44100;  // frames per second asked of the device
    static constexpr int kBufferFrames = 512;     // about 12 ms at 44.1 kHz

    /// Opens the default output device and starts it; null with `error` set when there is none
    /// (the game then keeps the null mixer and runs silent).
    static std::unique_ptr<SdlMixer> Open(std::string &error);
    /// Stops the device first, so no callback runs while the voices go away.
    ~SdlMixer() override;

    const std::string &deviceName() const { return m_deviceName; }

private:
    SdlMixer();

    std::uint32_t m_device = 0;  // SDL_AudioDeviceID
    std::string m_deviceName;
};

}  // namespace arena
