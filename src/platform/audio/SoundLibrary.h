#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/data/LoadFault.h"

#include <filesystem>
#include <string>
#include <vector>

namespace arena {

/// Sounds by name: "hits/thud" is `data/sounds/hits/thud.json` (a synth recipe) or `.../thud.wav`.
/// Each is loaded once per process and shared by every field and source that names it.
class SoundLibrary {
public:
    /// The sound, loading it on first use. On failure returns null: `error` says why in one line and
    /// a recipe's own faults (with their line:column in the recipe) are added to `recipeFaults`.
    /// Failures are not remembered, so a fixed file loads on the next try.
    static AudioClipHandle Load(const std::filesystem::path &assets, const std::string &name, std::string &error,
                                LoadFaults &recipeFaults);
    /// `data/sounds/<name><extension>`, or empty when `name` is not a sound name or would leave the folder.
    static std::filesystem::path FileFor(const std::filesystem::path &assets, const std::string &name,
                                         const char *extension);
    /// The faults of every recipe and WAV under `data/sounds`, whether a scene names it yet or not
    /// (for `--check`).
    static LoadFaults ValidateAll(const std::filesystem::path &assets);
    /// Forgets every loaded sound (clips in use stay alive with their holders).
    static void Clear();
    /// Every sound loaded so far, so a player with audio can have them made before they are first played.
    static std::vector<AudioClipHandle> Loaded();
};

}  // namespace arena
