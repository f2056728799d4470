#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <span>
#include <string>

namespace arena {

/// Decodes RIFF WAVE files (PCM 8/16/24/32-bit, 32-bit float; mono or stereo) without SDL, so headless
/// runs and `--check` read the same sounds the game plays.
class WavReader {
public:
    /// The clip, or null with `error` saying what is wrong with the file.
    static AudioClipHandle Decode(std::span<const std::uint8_t> bytes, std::string name, std::string &error);
};

}  // namespace arena
