#include "platform/audio/SdlMixer.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>

namespace arena {

namespace {

// ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler, reached at run time so the build needs
// no ALSA headers and a machine without libasound simply has nothing to quieten.
using AlsaErrorHandler = void (*)(const char *file, int line, const char *function, int err, const char *fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaReport(const char *, int, const char *, int, const char *, ...) {}

/// While alive, ALSA's own reports are dropped. A failed probe on a machine without a sound card makes
/// ALSA print a line for every configuration step it tried ("cannot find card '0'", "Unknown PCM
/// default", ...) straight to stderr; SDL's error string already says what matters, once.
class QuietAlsa {
public:
    QuietAlsa() {
        // The same copy of the library SDL uses (already loaded, or loaded now and shared with SDL's own dlopen).
        m_library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (m_library) m_set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(m_library, "snd_lib_error_set_handler"));
        if (m_set) m_set(&IgnoreAlsaReport);
    }
    ~QuietAlsa() {
        if (m_set) m_set(nullptr);  // ALSA's default handler again, for faults of a device in use
        if (m_library) dlclose(m_library);
    }
    QuietAlsa(const QuietAlsa &) = delete;
    QuietAlsa &operator=(const QuietAlsa &) = delete;

private:
    void *m_library = nullptr;
    AlsaSetErrorHandler m_set = nullptr;
};

void Callback(void *self, Uint8 *stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<SdlMixer *>(self)->Render(reinterpret_cast<float *>(stream), frames);
}

}  // namespace

SdlMixer::SdlMixer() : VoiceMixer(kPreferredRate) {}

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string &error) {
    // Driver start-up probes the devices too, so the quiet covers it as well as the open.
    const QuietAlsa quiet;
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
