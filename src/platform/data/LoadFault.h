#pragma once

#include <string>
#include <vector>

namespace arena {

/// One fault found in scene data, with everything needed to find and fix it. A warning is a slip the
/// game survives (a field it ignores, two entries one stored key): reported, but the data still plays.
struct LoadFault {
    std::string file;        // relative to the assets folder
    int line = 0;            // 0 when the fault is about the file as a whole
    int column = 0;
    std::string objectPath;  // "Dummy/Model/Spine"
    std::string component;   // "CollisionEffect"
    std::string field;       // "waitTime", "reactions[2].tasks"
    std::string message;
    bool warning = false;

    /// "data/scene/arena.json:14:9 Dummy/Model CollisionEffect.waitTime: expected a number";
    /// a warning reads "...: warning: ...".
    std::string ToString() const;
};

using LoadFaults = std::vector<LoadFault>;

/// Whether any entry from `from` on is a fault rather than a warning: what stops data from playing.
bool HasErrors(const LoadFaults &faults, size_t from = 0);
size_t CountWarnings(const LoadFaults &faults);

}  // namespace arena
