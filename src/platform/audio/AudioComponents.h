#pragma once

namespace arena {

/// Registers the audio components scene data may name (AudioSource); safe to call more than once.
void RegisterAudioComponents();

}  // namespace arena
