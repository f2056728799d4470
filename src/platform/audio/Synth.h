#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

#include <string>

namespace arena {

/// Renders sound recipes into mono clips. The same recipe always gives the same samples: noise comes
/// from the recipe's seed, never from the game's dice. The mix saturates softly above 0.9 of full scale
/// rather than clipping.
class Synth {
public:
    static constexpr int kSampleRate = 44100;  // frames per second of every rendered clip

    static AudioClipHandle Render(const SoundRecipe &recipe, std::string name);
};

}  // namespace arena
