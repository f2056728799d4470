#pragma once

#include "platform/data/JsonDocument.h"
#include "platform/data/LoadFault.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arena {

enum class WaveKind { Noise, Sine, Square, Saw, Triangle };

/// A synthesised sound written as data (`data/sounds/<name>.json`): layers mixed together, each an
/// oscillator or noise with a pitch sweep, an envelope and filters, placed on a timeline by its delay.
///
///   { "volume": 0.9, "seed": 7, "layers": [
///       { "kind": "noise", "duration": 0.12, "attack": 0.001, "decay": 0.1, "lowpass": 3000 },
///       { "kind": "sine", "freq": 120, "freqEnd": 50, "duration": 0.2, "decay": 0.18, "volume": 0.8 } ] }
struct SoundRecipe {
    struct Layer {
        WaveKind kind = WaveKind::Sine;
        float freq = 0.0f;       // Hz at the start; noise: how often a new value is drawn (0 = every sample)
        float freqEnd = 0.0f;    // Hz at the end, swept exponentially; set to freq when not written
        float duration = 0.0f;   // seconds; silent after it
        float attack = 0.005f;   // seconds of linear rise
        float decay = -1.0f;     // seconds to fall by 60 dB after the attack (far longer than the duration
                                 // holds the level); < 0 = the rest of the duration
        float volume = 1.0f;
        float lowpass = 0.0f;    // Hz, 0 = off
        float highpass = 0.0f;   // Hz, 0 = off
        float delay = 0.0f;      // seconds from the start of the sound; silent before it
    };

    static constexpr float kMaxLength = 10.0f;  // seconds; a longer sound is a typo, not a sound effect
    static constexpr float kMaxFrequency = 20000.0f;  // Hz

    std::vector<Layer> layers;
    float volume = 1.0f;
    std::uint32_t seed = 1;
    bool ducksMusic = false;  // a sound big enough (a blast) that the music makes room for it  // noise layers draw from it, so a recipe always renders the same samples

    /// Seconds from the start to the end of the last layer.
    float length() const;

    /// Reads a recipe; every fault goes to `faults` with `file`, line:column and the field
    /// ("layers[1].duration"). Returns false when there was any.
    static bool Parse(const JsonDocument &doc, const std::string &file, SoundRecipe &out, LoadFaults &faults);
};

}  // namespace arena
