#include "platform/anim/BoneTrack.h"

#include <algorithm>

namespace arena {

namespace {

// The key pair around t and how far t is between them; both indices equal when t is outside the keys.
template <class Key>
void Locate(const std::vector<Key> &keys, float t, size_t &a, size_t &b, float &s) {
    if (t <= keys.front().time) {
        a = b = 0;
        s = 0.0f;
        return;
    }
    if (t >= keys.back().time) {
        a = b = keys.size() - 1;
        s = 0.0f;
        return;
    }
    // The first key later than t, so keys[a].time <= t < keys[b].time and the divisor stays above
    // zero even where keys share a time. Keys at 0, 1 and 3 with t = 1.5 give a = 1, b = 2, s =
    // 0.25.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key &k) { return time < k.time; });
    b = static_cast<size_t>(after - keys.begin());
    a = b - 1;
    s = (t - keys[a].time) / (keys[b].time - keys[a].time);
}

}  // namespace

bool BoneTrack::SampleRotation(float t, Quaternion &out) const {
    // Locate reads front() and back(), so an empty list must not reach it.
    if (rotation.empty()) return false;
    size_t a = 0, b = 0;
    float s = 0.0f;
    Locate(rotation, t, a, b, s);
    out = a == b ? rotation[a].value : Quaternion::Slerp(rotation[a].value, rotation[b].value, s);
    return true;
}

bool BoneTrack::SamplePosition(float t, Vector3 &out) const {
    if (position.empty()) return false;
    size_t a = 0, b = 0;
    float s = 0.0f;
    Locate(position, t, a, b, s);
    // Locate keeps s within 0..1, so the blend needs no clamp.
    out = a == b ? position[a].value : Vector3::LerpUnclamped(position[a].value, position[b].value, s);
    return true;
}

bool BoneTrack::SampleScale(float t, Vector3 &out) const {
    if (scale.empty()) return false;
    size_t a = 0, b = 0;
    float s = 0.0f;
    Locate(scale, t, a, b, s);
    out = a == b ? scale[a].value : Vector3::LerpUnclamped(scale[a].value, scale[b].value, s);
    return true;
}

}  // namespace arena
