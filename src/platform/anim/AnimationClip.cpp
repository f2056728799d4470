#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationClipField.h"

#include "platform/anim/ClipLibrary.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

#include <algorithm>
#include <cstdio>

namespace arena {

namespace {

// %g keeps up to six significant digits and drops trailing zeros, so 1.2f widened to double prints
// as 1.2 and not with its rounding error.
std::string Number(double f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", f);
    return text;
}

template <class Key>
void InsertByTime(std::vector<Key> &keys, Key key) {
    // upper_bound finds the first key later than the new one, so a key at a time already taken
    // goes behind those there: with keys at 0, 0.5 and 1, another at 0.5 lands at index 2. Events
    // at one time therefore keep the order in which they were added.
    const auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                                     [](float time, const Key &k) { return time < k.time; });
    keys.insert(at, std::move(key));
}

// Walks one clip file, keeping the JSON pointer of the value being read so faults point at its text.
class ClipReader {
public:
    // The fault list belongs to the caller and may already hold entries, so its size at the start
    // is kept for Read to compare with. Document, file name and list are held by reference and
    // must outlive the reader.
    ClipReader(const JsonDocument &doc, const std::string &file, LoadFaults &faults)
        : m_doc(doc), m_file(file), m_faults(faults), m_faultsAtStart(faults.size()) {}

    std::shared_ptr<AnimationClip> Read(std::string name) {
        const nlohmann::json &root = m_doc.root();
        if (!root.is_object()) {
            Fault("", "a clip file is { \"length\": ..., \"loop\": ..., \"tracks\": { ... }, \"events\": [ ... ] }");
            return nullptr;
        }
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string &k = it.key();
            if (k != "length" && k != "loop" && k != "tracks" && k != "events" && k != "description")
                Fault(JsonPointerAppend("", k),
                      "unknown key \"" + k + "\" (a clip has length, loop, tracks, events, description)");
        }
        // Stays 0 when the length is missing or bad. ReadTime then checks only the lower bound, so
        // one bad length does not turn every key time into a further fault.
        float length = 0.0f;
        if (!root.contains("length")) Fault("", "a clip needs \"length\" (seconds)");
        else if (!root["length"].is_number() || root["length"].get<double>() <= 0.0)
            Fault("/length", "\"length\" must be a number of seconds above 0");
        else length = root["length"].get<float>();
        bool loop = false;
        if (root.contains("loop")) {
            if (root["loop"].is_boolean()) loop = root["loop"].get<bool>();
            else Fault("/loop", "\"loop\" must be true or false");
        }
        // Built even after a fault, because tracks and events are checked by reading them into it;
        // the clip is dropped at the end if the fault list has grown.
        auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
        if (root.contains("tracks")) ReadTracks(*clip, root["tracks"], length);
        if (root.contains("events")) ReadEvents(*clip, root["events"], length);
        if (m_faults.size() > m_faultsAtStart) return nullptr;
        return clip;
    }

private:
    // An empty pointer means the root. A missing key is reported at the object that lacks it,
    // since there is no value to point at.
    void Fault(const std::string &pointer, std::string message) {
        const TextPosition p = m_doc.PositionOf(pointer);
        m_faults.push_back({m_file, p.line, p.column, "", "", "", std::move(message)});
    }

    bool ReadTime(const nlohmann::json &j, const std::string &pointer, float length, float &out) {
        if (!j.is_number()) {
            Fault(pointer, "expected a time in seconds");
            return false;
        }
        out = j.get<float>();
        // Both ends are allowed. Length and time go through the same conversion to float, so a key
        // at 1.2 in a clip of length 1.2 passes.
        if (out < 0.0f || (length > 0.0f && out > length)) {
            Fault(pointer, "time " + Number(out) + " is outside the clip (0.." + Number(length) + " s)");
            return false;
        }
        return true;
    }

    // `out` needs room for maxCount floats. On failure it may be partly filled, so the caller has
    // to drop the key.
    bool ReadVector(const nlohmann::json &j, const std::string &pointer, size_t minCount, size_t maxCount, float *out) {
        if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
            Fault(pointer, minCount == maxCount ? "expected [x, y, z]" : "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                Fault(JsonPointerAppend(pointer, i), "expected a number");
                return false;
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }

    void ReadTracks(AnimationClip &clip, const nlohmann::json &tracks, float length) {
        if (!tracks.is_object()) return Fault("/tracks", "\"tracks\" is { \"Bone/Path\": { \"rotation\": [...], \"position\": [...] } }");
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            const std::string pointer = JsonPointerAppend("/tracks", it.key());
            const nlohmann::json &t = it.value();
            if (!t.is_object() || (!t.contains("rotation") && !t.contains("position") && !t.contains("scale"))) {
                Fault(pointer, "a track is { \"rotation\": [[time, [x, y, z]], ...], \"position\": [[time, [x, y, z]], ...], \"scale\": [...] }");
                continue;
            }
            for (auto k = t.begin(); k != t.end(); ++k)
                if (k.key() != "rotation" && k.key() != "position" && k.key() != "scale")
                    Fault(JsonPointerAppend(pointer, k.key()), "unknown key \"" + k.key() + "\" (a track has rotation, position, scale)");
            BoneTrack &track = clip.Track(it.key());
            if (t.contains("rotation")) ReadKeys(clip, track, t["rotation"], pointer + "/rotation", length, true);
            if (t.contains("position")) ReadKeys(clip, track, t["position"], pointer + "/position", length, false);
            if (t.contains("scale")) ReadKeys(clip, track, t["scale"], pointer + "/scale", length, false, true);
        }
    }

    void ReadKeys(AnimationClip &clip, const BoneTrack &track, const nlohmann::json &keys, const std::string &pointer,
                  float length, bool rotation, bool scale = false) {
        if (!keys.is_array() || keys.empty()) return Fault(pointer, "expected a list of keys [[time, [x, y, z]], ...]");
        float previous = -1.0f;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string at = JsonPointerAppend(pointer, i);
            const nlohmann::json &k = keys[i];
            if (!k.is_array() || k.size() != 2) {
                Fault(at, "a key is [time, [x, y, z]]");
                continue;
            }
            float time = 0.0f;
            float v[4] = {};
            if (!ReadTime(k[0], JsonPointerAppend(at, 0), length, time)) continue;
            if (time <= previous) {
                Fault(JsonPointerAppend(at, 0), "key times must ascend (" + Number(time) + " after " + Number(previous) + ")");
                continue;
            }
            previous = time;
            if (!ReadVector(k[1], JsonPointerAppend(at, 1), 3, rotation ? 4 : 3, v)) continue;
            if (scale) clip.AddScaleKey(track.path, time, Vector3(v[0], v[1], v[2]));
            else if (!rotation) clip.AddPositionKey(track.path, time, Vector3(v[0], v[1], v[2]));
            else if (k[1].size() == 3) clip.AddRotationKey(track.path, time, Vector3(v[0], v[1], v[2]));
            else clip.AddRotationKey(track.path, time, Quaternion(v[0], v[1], v[2], v[3]).normalized());
        }
    }

    void ReadEvents(AnimationClip &clip, const nlohmann::json &events, float length) {
        if (!events.is_array()) return Fault("/events", "\"events\" is a list [ { \"time\": 0.5, \"method\": \"Name\", \"arg\": \"text\" } ]");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = JsonPointerAppend("/events", i);
            const nlohmann::json &e = events[i];
            if (!e.is_object()) {
                Fault(at, "an event is { \"time\": 0.5, \"method\": \"Name\", \"arg\": \"text\" }");
                continue;
            }
            // Gathers the faults of the whole event instead of leaving at the first; the event is
            // added only if there were none.
            bool ok = true;
            for (auto k = e.begin(); k != e.end(); ++k)
                if (k.key() != "time" && k.key() != "method" && k.key() != "arg") {
                    Fault(JsonPointerAppend(at, k.key()), "unknown key \"" + k.key() + "\" (an event has time, method, arg)");
                    ok = false;
                }
            float time = 0.0f;
            if (!e.contains("time")) {
                Fault(at, "an event needs \"time\"");
                ok = false;
            } else if (!ReadTime(e["time"], at + "/time", length, time)) {
                ok = false;
            }
            if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty()) {
                Fault(e.contains("method") ? at + "/method" : at, "an event needs \"method\": the message name");
                ok = false;
            }
            std::string arg;
            if (e.contains("arg")) {
                if (e["arg"].is_string()) arg = e["arg"].get<std::string>();
                else {
                    Fault(at + "/arg", "\"arg\" must be a text");
                    ok = false;
                }
            }
            if (ok) clip.AddEvent(time, e["method"].get<std::string>(), std::move(arg));
        }
    }

    const JsonDocument &m_doc;
    const std::string &m_file;
    LoadFaults &m_faults;
    size_t m_faultsAtStart;
};

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(length), m_loop(loop) {}

const BoneTrack *AnimationClip::FindTrack(std::string_view path) const {
    for (const BoneTrack &t : m_tracks)
        if (t.path == path) return &t;
    return nullptr;
}

// Finds the track or appends an empty one, so a path occurs once per clip. Tracks keep the order
// of their creation, and players hold bone lists that run parallel to it.
BoneTrack &AnimationClip::Track(std::string_view path) {
    for (BoneTrack &t : m_tracks)
        if (t.path == path) return t;
    BoneTrack &t = m_tracks.emplace_back();
    t.path = std::string(path);
    return t;
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const Vector3 &eulerDegrees) {
    AddRotationKey(path, time, Quaternion::Euler(eulerDegrees));
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const Quaternion &rotation) {
    InsertByTime(Track(path).rotation, BoneTrack::RotationKey{time, rotation});
}

void AnimationClip::AddPositionKey(std::string_view path, float time, const Vector3 &localPosition) {
    InsertByTime(Track(path).position, BoneTrack::PositionKey{time, localPosition});
}

void AnimationClip::AddScaleKey(std::string_view path, float time, const Vector3 &localScale) {
    InsertByTime(Track(path).scale, BoneTrack::PositionKey{time, localScale});
}

void AnimationClip::AddEvent(float time, std::string method, std::string arg) {
    InsertByTime(m_events, AnimationEvent{time, std::move(method), std::move(arg)});
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const JsonDocument &doc, std::string name, const std::string &file,
                                                       LoadFaults &faults) {
    return ClipReader(doc, file, faults).Read(std::move(name));
}

Transform *AnimationClip::FindBone(const Transform &root, std::string_view path) {
    // The root comes in as const but is returned as mutable, because players move the bones they
    // look up here.
    if (path.empty()) return const_cast<Transform *>(&root);
    return root.Find(path);
}

std::vector<std::string> AnimationClip::MissingBones(const Transform &root) const {
    std::vector<std::string> out;
    for (const BoneTrack &t : m_tracks)
        if (!FindBone(root, t.path)) out.push_back(t.path);
    return out;
}

void FieldTraits<AnimationClipHandle>::Load(AnimationClipHandle &v, const nlohmann::json &j, LoadContext &ctx) {
    // Cleared first, so null or a value of the wrong type leaves the field without a clip instead
    // of with its former one.
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Fault("expected a clip name like \"dummy/throw\" (a file in data/anim)");
    v = ClipLibrary::Load(j.get<std::string>(), ctx);
}

void FieldTraits<AnimationClipHandle>::Dump(const AnimationClipHandle &v, nlohmann::json &out) {
    if (v) out = v->name();
    else out = nullptr;
}

}  // namespace arena
