#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace arena {

/// What one clip does to one bone: keyed local rotations (slerped between keys) and local positions
/// (straight between keys), each held at its first or last key outside their time range.
struct BoneTrack {
    struct RotationKey {
        float time = 0.0f;
        Quaternion value;
    };
    struct PositionKey {
        float time = 0.0f;
        Vector3 value;
    };

    std::string path;                   // below the animated object, "Hips/Spine"; "" is the object itself
    std::vector<RotationKey> rotation;  // ascending time
    std::vector<PositionKey> position;  // ascending time
    std::vector<PositionKey> scale{};   // local scale, ascending time (UI pieces pop in this way)

    /// The rotation at `t`; false (out untouched) when the track has no rotation keys.
    bool SampleRotation(float t, Quaternion &out) const;
    /// The position at `t`; false (out untouched) when the track has no position keys.
    bool SamplePosition(float t, Vector3 &out) const;
    /// The scale at `t`; false (out untouched) when the track has no scale keys.
    bool SampleScale(float t, Vector3 &out) const;
};

}  // namespace arena
