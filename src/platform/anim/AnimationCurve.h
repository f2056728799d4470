#pragma once

#include "platform/anim/Keyframe.h"
#include "platform/data/FieldTraits.h"

#include <cstddef>
#include <vector>

namespace arena {

/// A value over time given by keys: straight between linear keys, a cubic Hermite where a smooth key
/// takes part, and held at the first or last key's value outside the keys' time range.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (keys at equal times keep their order: a step).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1 (and everywhere else).
    static AnimationCurve Constant(float t0, float t1, float value);
    /// From (t0, v0) to (t1, v1), starting and ending at rest (flat tangents).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The curve's value at `t`; 0 without keys. Never allocates.
    float Evaluate(float t) const;

    /// Inserts a key after the keys at or before its time; returns its index.
    std::size_t AddKey(const Keyframe &key);
    std::size_t AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    /// Makes key `index` smooth, with the slope between its neighbours as both tangents (flat at the ends).
    void SmoothKey(std::size_t index);

    const std::vector<Keyframe> &keys() const { return m_keys; }
    std::size_t length() const { return m_keys.size(); }
    bool empty() const { return m_keys.empty(); }

private:
    std::vector<Keyframe> m_keys;  // ascending time
};

/// Scene data: `[[t, v], [t, v, inTangent, outTangent], ...]` (a key with tangents is smooth, one without
/// is linear), or `{ "keys": [...], "smooth": true }` where keys without tangents get smooth automatic ones.
template <>
struct FieldTraits<AnimationCurve> {
    static const char *Kind() { return "curve"; }
    static void Load(AnimationCurve &v, const nlohmann::json &j, LoadContext &ctx);
    static void Copy(AnimationCurve &d, const AnimationCurve &s, CopyContext &) { d = s; }
    static void Dump(const AnimationCurve &v, nlohmann::json &out);
};

}  // namespace arena
