#include "platform/anim/AnimationCurve.h"

#include "platform/data/TypeInfo.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace arena {

namespace {

std::string Number(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
    return text;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stability matters for steps: two keys at one time, valued 1 and then 5, must not be swapped,
    // or the step would run the other way.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe &a, const Keyframe &b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0, 0.0f, 0.0f), Keyframe(t1, v1, 0.0f, 0.0f)});
}

float AnimationCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    // These two tests also settle a curve with a single key. Past them there are at least two keys
    // and t lies strictly between the first and last time, so the search below has a key on either
    // side.
    if (t <= m_keys.front().time) return m_keys.front().value;
    if (t >= m_keys.back().time) return m_keys.back().value;
    // The first key after t; the one before it is at or before t, so the segment has a positive span.
    const auto after = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                        [](float time, const Keyframe &k) { return time < k.time; });
    // Where keys share a time the search lands past all of them, so the last one counts: (0, 0),
    // (1, 1), (1, 5), (2, 5) give 5 at t = 1.
    const Keyframe &a = *(after - 1);
    const Keyframe &b = *after;
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    if (a.mode == Keyframe::Mode::Linear && b.mode == Keyframe::Mode::Linear) return a.value + (b.value - a.value) * s;

    // A linear key's tangent on this side is the segment's own slope, so a linear key next to a smooth
    // one still leaves in a straight direction toward it.
    const float slope = (b.value - a.value) / span;
    const float m0 = a.mode == Keyframe::Mode::Smooth ? a.outTangent : slope;
    const float m1 = b.mode == Keyframe::Mode::Smooth ? b.inTangent : slope;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The four cubic Hermite weights. Tangents are slopes per unit of time, so they are multiplied
    // by the span to match s, which runs from 0 to 1. EaseInOut(0, 0, 1, 10) at 0.25 has flat
    // tangents and starts at 0, so only h01 = 0.15625 counts and the result is 1.5625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * m0 + h01 * b.value + h11 * span * m1;
}

std::size_t AnimationCurve::AddKey(const Keyframe &key) {
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                                     [](float time, const Keyframe &k) { return time < k.time; });
    const auto index = at - m_keys.begin();  // before the insert, which may move the keys
    m_keys.insert(at, key);
    return static_cast<std::size_t>(index);
}

void AnimationCurve::SmoothKey(std::size_t index) {
    if (index >= m_keys.size()) return;
    Keyframe &k = m_keys[index];
    float tangent = 0.0f;
    // Neighbours at (0, 0) and (4, 8) give 8 / 4 = 2, whatever the key's own value is.
    if (index > 0 && index + 1 < m_keys.size()) {
        const Keyframe &prev = m_keys[index - 1];
        const Keyframe &next = m_keys[index + 1];
        // Neighbours at the same time would divide by zero; the tangent then stays flat.
        if (next.time > prev.time) tangent = (next.value - prev.value) / (next.time - prev.time);
    }
    k.inTangent = tangent;
    k.outTangent = tangent;
    k.mode = Keyframe::Mode::Smooth;
}

void FieldTraits<AnimationCurve>::Load(AnimationCurve &v, const nlohmann::json &j, LoadContext &ctx) {
    const nlohmann::json *list = &j;
    bool smooth = false;
    std::string_view listKey;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "keys" || it.key() == "smooth") continue;
            LoadContext::Scope s(ctx, it.key(), true);
            ctx.Fault("unknown key of a curve (a curve has \"keys\" and \"smooth\")");
        }
        if (!j.contains("keys")) return ctx.Fault("a curve needs \"keys\": [[time, value], ...]");
        if (j.contains("smooth")) {
            LoadContext::Scope s(ctx, "smooth", true);
            // A wrong "smooth" is reported, but the keys are still read and checked.
            if (j["smooth"].is_boolean()) smooth = j["smooth"].get<bool>();
            else ctx.Fault("expected true or false");
        }
        list = &j["keys"];
        listKey = "keys";
    }
    // The scope only exists for the object form, so faults in the list form point at the list itself.
    std::optional<LoadContext::Scope> keysScope;
    if (!listKey.empty()) keysScope.emplace(ctx, listKey, true);
    if (!list->is_array())
        return ctx.Fault("expected a list of keys [[time, value], [time, value, inTangent, outTangent], ...]");

    std::vector<Keyframe> keys;
    std::vector<bool> autoTangent;
    keys.reserve(list->size());
    // A bad key is skipped rather than ending the loop, so each one gets its own fault. The next
    // good key is compared with the last good one.
    bool ok = true;
    for (size_t i = 0; i < list->size(); ++i) {
        LoadContext::Scope s(ctx, i);
        const nlohmann::json &k = (*list)[i];
        float f[4] = {};
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            ctx.Fault("a key is [time, value] or [time, value, inTangent, outTangent]");
            ok = false;
            continue;
        }
        if (!detail::ReadFloats(k, ctx, f, 2, 4)) {
            ok = false;
            continue;
        }
        if (!keys.empty() && f[0] < keys.back().time) {
            ctx.Fault("key times must not go down (" + Number(f[0]) + " after " + Number(keys.back().time) + ")");
            ok = false;
            continue;
        }
        keys.push_back(k.size() == 4 ? Keyframe(f[0], f[1], f[2], f[3]) : Keyframe(f[0], f[1]));
        // Grows only together with `keys`, so the two lists share their indices. A key with its
        // own tangents keeps them even under "smooth".
        autoTangent.push_back(smooth && k.size() == 2);
    }
    if (!ok) return;
    v = AnimationCurve(std::move(keys));
    // The keys already ascend, so the constructor's stable sort moved none and the indices still
    // match. This waits until all keys are in, because a tangent needs both neighbours.
    for (size_t i = 0; i < autoTangent.size(); ++i)
        if (autoTangent[i]) v.SmoothKey(i);
}

void FieldTraits<AnimationCurve>::Dump(const AnimationCurve &v, nlohmann::json &out) {
    out = nlohmann::json::array();
    for (const Keyframe &k : v.keys()) {
        // Automatic tangents are written as plain numbers, so the list form is enough and reading
        // it back gives the same slopes.
        if (k.mode == Keyframe::Mode::Smooth) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
        else out.push_back({k.time, k.value});
    }
}

}  // namespace arena
