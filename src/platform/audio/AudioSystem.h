#pragma once

#include "platform/core/SceneSystem.h"

#include <vector>

namespace arena {

class AudioSource;

/// A scene's audio: the enabled AudioSources, stepped once a frame at the end of the frame. Sounds
/// started anywhere in a frame (physics contacts, Update, routines, LateUpdate) then all read time 0
/// for the rest of that frame and have moved on by the frame's dt on the next one, as with a device
/// that started them together; and sources destroyed this frame have already been stopped.
/// Added to a scene by the first source that is enabled in it.
class AudioSystem : public SceneSystem {
public:
    static AudioSystem &Of(Scene &scene);

    void Add(AudioSource &source);
    /// Also stops the source's sounds.
    void Remove(AudioSource &source);
    const std::vector<AudioSource *> &sources() const { return m_sources; }

    void OnEndOfFrame(Scene &scene) override;

private:
    std::vector<AudioSource *> m_sources;  // enabled ones, in the order they were enabled
};

}  // namespace arena
