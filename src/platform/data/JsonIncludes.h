#pragma once

#include "platform/data/JsonDocument.h"
#include "platform/data/LoadFault.h"

#include <filesystem>
#include <string>

namespace arena {

/// Replaces every `{ "include": "stages.json" }` in `doc` by the JSON of that file (a path inside
/// the data folder `assets`), so a scene can keep long lists in files of their own. Faults inside
/// an included file name that file. `file` is `doc`'s own name for faults. False on any fault.
bool ExpandIncludes(JsonDocument &doc, const std::filesystem::path &assets, const std::string &file, LoadFaults &faults,
                    int depth = 0);

}  // namespace arena
