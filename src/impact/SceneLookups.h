#pragma once

namespace arena {

class AudioSource;
class Character;
class Scene;

/// The audio source most one-shot sounds play on: the one on the scene object tagged "AudioSource";
/// null when the scene has none.
AudioSource *FindSharedAudioSource(const Scene &scene);

/// The scene's dummy controller: the registered one when it lives in `scene`, else the first found; null
/// when the scene has no dummy.
Character *FindSceneCharacter(const Scene &scene);

}  // namespace arena
