#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/data/LoadFault.h"

#include <filesystem>
#include <string>

namespace arena {

class LoadContext;

/// Finds clip files (data/anim/<name>.json) by name. Each file is read once and shared by everything
/// that plays it, for as long as anything holds it; a file that failed is read again on the next request.
class ClipLibrary {
public:
    /// The clip `name` ("dummy/throw") under `assets`/anim; null, with faults, when the name leaves the folder,
    /// the file is missing, or the file is broken (each fault inside it points at its line and column).
    static AnimationClipHandle Load(const std::filesystem::path &assets, const std::string &name, LoadFaults &faults);
    /// The same for a field being loaded: faults about the name or a missing file point at the field,
    /// faults inside a broken clip file point into that file.
    static AnimationClipHandle Load(const std::string &name, LoadContext &ctx);

    /// The file a clip name maps to; empty when the name could leave data/anim ("..", "/x", "a\\b").
    static std::filesystem::path FileFor(const std::filesystem::path &assets, const std::string &name);
    /// Reads every clip file under `assets`/anim; the faults found (none when all are sound).
    static LoadFaults ValidateAll(const std::filesystem::path &assets);
};

}  // namespace arena
