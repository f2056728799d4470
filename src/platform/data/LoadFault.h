#pragma once

#include <string>
#include <vector>

namespace arena {

/// One fault found in scene data, with everything needed to find and fix it.
struct LoadFault {
    std::string file;        // relative to the assets folder
    int line = 0;            // 0 when the fault is about the file as a whole
    int column = 0;
    std::string objectPath;  // "Dummy/Model/Spine"
    std::string component;   // "CollisionEffect"
    std::string field;       // "waitTime", "reactions[2].tasks"
    std::string message;

    /// "data/scene/arena.json:14:9 Dummy/Model CollisionEffect.waitTime: expected a number"
    std::string ToString() const;
};

using LoadFaults = std::vector<LoadFault>;

}  // namespace arena
