#include "impact/SceneLookups.h"

#include "dummy/Character.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace arena {

AudioSource *FindSharedAudioSource(const Scene &scene) {
    SceneObject *holder = scene.FindWithTag("AudioSource");
    return holder ? holder->GetComponent<AudioSource>() : nullptr;
}

Character *FindSceneCharacter(const Scene &scene) {
    // The registered dummy may belong to another scene (a test or a tool running two at once).
    if (Character *c = Character::instance; c && &c->scene() == &scene) return c;
    return scene.FindObjectOfType<Character>();
}

}  // namespace arena
