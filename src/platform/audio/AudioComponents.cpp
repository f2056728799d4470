/*
 * Makes AudioSource known to the component registry.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterAudioComponents() { ComponentRegistry::Register<AudioSource>(); }

}  // namespace arena
