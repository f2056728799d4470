#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class AudioSource;

/// The background music: `menuClip` while the menus are up, `playClip` while a stage runs (paused
/// included), each looping on the music bus of the AudioSource on the same object. A change of loop
/// starts the new one from its beginning.
class MusicPlayer : public Component {
public:
    AudioClipHandle menuClip;
    AudioClipHandle playClip;

    /// The loop that should sound now.
    const AudioClipHandle &Wanted() const;

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<MusicPlayer> &t);

private:
    AudioSource *Source();
};

}  // namespace arena
