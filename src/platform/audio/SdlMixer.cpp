#include "platform/audio/SdlMixer.h"

#include <SDL2/SDL.h>

namespace arena {

namespace {

void Callback(void *self, Uint8 *stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<SdlMixer *>(self)->Render(reinterpret_cast<float *>(stream), frames);
}

}  // namespace

SdlMixer::SdlMixer() : VoiceMixer(kPreferredRate) {}

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string &error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlMixer> mixer(new SdlMixer());
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &Callback;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // Our mixer resamples every voice anyway: take the device's own rate rather than have SDL convert.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer->m_device = device;
    mixer->SetOutputRate(have.freq);  // the device is still paused: no callback yet
    if (const char *driver = SDL_GetCurrentAudioDriver()) mixer->m_deviceName = driver;
    SDL_PauseAudioDevice(device, 0);
    return mixer;
}

SdlMixer::~SdlMixer() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace arena
