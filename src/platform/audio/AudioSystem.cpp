#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace arena {

AudioSystem &AudioSystem::Of(Scene &scene) {
    if (AudioSystem *system = scene.GetSystem<AudioSystem>()) return *system;
    return scene.AddSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::Add(AudioSource &source) {
    // Adding a source twice would step its voices twice a frame.
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) m_sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource &source) {
    source.Stop();
    std::erase(m_sources, &source);
}

void AudioSystem::OnEndOfFrame(Scene &) {
    // Voices advance by real time: a device plays a slowed (pitched down) sound for longer real time,
    // and the null mixer scales by the pitch the same way, so game-time readers stay in step.
    AudioMix::Advance(Time::unscaledDeltaTime);
    for (AudioSource *s : m_sources) s->StepVoices(Time::unscaledDeltaTime);
}

}  // namespace arena
