#pragma once

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/BoneTrack.h"
#include "platform/data/LoadFault.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

class JsonDocument;
class Transform;

/// Keyframed motion of a bone hierarchy: per bone path a track of local rotations and positions,
/// plus events at points in time. Clip files (data/anim/<name>.json) are read once and shared.
///
/// File format:
///   { "length": 1.2, "loop": false,
///     "tracks": { "Hips/Spine": { "rotation": [[0, [x, y, z]], [0.5, [x, y, z]]], "position": [[0, [x, y, z]]] } },
///     "events": [ { "time": 0.5, "method": "AnimationMessage", "arg": "throw" } ] }
/// Rotations are Euler degrees (or a quaternion [x, y, z, w]); positions are local to the bone's parent.
class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop);

    const std::string &name() const { return m_name; }  // "dummy/throw"
    float length() const { return m_length; }           // seconds
    bool loop() const { return m_loop; }
    const std::vector<BoneTrack> &tracks() const { return m_tracks; }
    const std::vector<AnimationEvent> &events() const { return m_events; }  // ascending time
    const BoneTrack *FindTrack(std::string_view path) const;

    // Building a clip in code (the file reader uses the same calls); keys and events stay sorted by time.
    BoneTrack &Track(std::string_view path);
    void AddRotationKey(std::string_view path, float time, const Vector3 &eulerDegrees);
    void AddRotationKey(std::string_view path, float time, const Quaternion &rotation);
    void AddPositionKey(std::string_view path, float time, const Vector3 &localPosition);
    void AddScaleKey(std::string_view path, float time, const Vector3 &localScale);
    void AddEvent(float time, std::string method, std::string arg = {});

    /// Reads a parsed clip file; each fault names `file` and the line:column of the value it is about.
    /// Null when there was any fault.
    static std::shared_ptr<AnimationClip> FromJson(const JsonDocument &doc, std::string name, const std::string &file,
                                                   LoadFaults &faults);

    /// The bone at `path` below `root` ("" is root itself), or null.
    static Transform *FindBone(const Transform &root, std::string_view path);
    /// The track paths that have no bone below `root`, in track order.
    std::vector<std::string> MissingBones(const Transform &root) const;

private:
    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<BoneTrack> m_tracks;
    std::vector<AnimationEvent> m_events;
};

/// A loaded clip, shared by everything that plays it.
using AnimationClipHandle = std::shared_ptr<const AnimationClip>;

/// Scene data names a clip by its file under data/anim without the extension: "dummy/throw", or null.

}  // namespace arena
