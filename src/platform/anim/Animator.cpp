#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace arena {

namespace {

// ClipOf() returns a reference, so a state that plays nothing needs a lasting null handle to refer
// to.
const AnimationClipHandle kNoClip;

}  // namespace

void Animator::OnCreate() { AnimationSystem::Of(scene()).Add(*this); }

// ---- runtime set-up ---------------------------------------------------------------------------------

void Animator::EnsureRuntime() const {
    // Only counts are compared, which is cheap enough for every query and step. An edit that keeps
    // all counts, such as a renamed state or a changed transition, does not rebuild; swapped clips
    // are noticed separately by ClipsChanged().
    bool same = m_runtime.size() == layers.size() && m_parameterCount == parameters.size();
    for (size_t l = 0; same && l < layers.size(); ++l)
        same = m_runtime[l].stateCount == layers[l].states.size() &&
               m_runtime[l].transitionCount == layers[l].transitions.size();
    if (!same) BuildRuntime();
}

void Animator::BuildRuntime() const {
    // Everything a layer was doing is lost here: each one starts again in its default state at
    // time 0, without a fade.
    m_runtime.assign(layers.size(), LayerRuntime{});
    m_parameterCount = parameters.size();
    // The assignment above also wiped the bone lists per state, so the next step has to bind again
    // before it samples.
    m_bonesBound = false;
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer &data = layers[l];
        LayerRuntime &r = m_runtime[l];
        const int layer = static_cast<int>(l);
        r.stateCount = data.states.size();
        r.transitionCount = data.transitions.size();
        // Without a named default the first listed state is used, and a layer with no states rests
        // in kEmpty.
        r.defaultState = data.defaultState.empty() ? (data.states.empty() ? kEmpty : 0) : FindState(layer, data.defaultState);
        if (r.defaultState == kMissing) r.defaultState = kEmpty;  // the scene check reports it
        for (const AnimatorTransition &t : data.transitions) {
            Link link;
            // Names are resolved to indices once, so a step compares integers and not strings.
            // "Any" gets its own marker, as it is no state of the layer.
            link.from = t.from == "Any" ? kAny : FindState(layer, t.from);
            link.to = FindState(layer, t.to);
            for (size_t p = 0; p < parameters.size(); ++p)
                if (parameters[p].name == t.parameter) link.parameter = static_cast<int>(p);
            link.value = t.value;
            link.duration = t.duration;
            // A link with an unknown state or parameter is left out, which is why
            // CheckTransitions() can index `parameters` without a test.
            if (link.from != kMissing && link.to != kMissing && link.parameter >= 0) r.links.push_back(link);
        }
        r.current = r.defaultState;
        r.currentPlay.Start(ClipOf(layer, r.current), 0.0f);
    }
}

bool Animator::ClipsChanged() const {
    for (size_t l = 0; l < layers.size(); ++l) {
        const LayerRuntime &r = m_runtime[l];
        // A size mismatch means the layer has not been bound since its runtime was built. Beyond
        // that, clips are compared by address, so another clip object under the same name counts
        // as a change.
        if (r.boundClips.size() != layers[l].states.size()) return true;
        for (size_t s = 0; s < r.boundClips.size(); ++s)
            if (r.boundClips[s] != layers[l].states[s].clip.get()) return true;
    }
    return false;
}

void Animator::BindBones() {
    m_bones.clear();
    for (size_t l = 0; l < layers.size(); ++l) {
        LayerRuntime &r = m_runtime[l];
        r.trackBones.assign(layers[l].states.size(), {});
        r.boundClips.assign(layers[l].states.size(), nullptr);
        for (size_t s = 0; s < layers[l].states.size(); ++s) {
            const AnimationClip *clip = layers[l].states[s].clip.get();
            r.boundClips[s] = clip;
            if (!clip) continue;
            std::vector<int> &bones = r.trackBones[s];
            for (const BoneTrack &track : clip->tracks()) {
                // Each path gets one entry in m_bones, shared by all states and layers, so they
                // blend into the same bone. If one state has tracks for Hips and Hips/Spine and
                // another only for Hips/Spine, m_bones has two entries and the lists are {0, 1}
                // and {1}. Indices are stored because m_bones still grows and may move.
                int index = -1;
                for (size_t b = 0; b < m_bones.size() && index < 0; ++b)
                    if (m_bones[b].path == track.path) index = static_cast<int>(b);
                if (index < 0) {
                    index = static_cast<int>(m_bones.size());
                    m_bones.emplace_back().path = track.path;
                }
                // Pushed once per track, so entry k of this list belongs to track k of the clip;
                // ForEachSample() relies on that.
                bones.push_back(index);
            }
        }
    }
    for (Bone &bone : m_bones) {
        Transform *t = AnimationClip::FindBone(transform(), bone.path);
        bone.transform = t;
        if (t) {
            // The rest pose is the local pose the bone has at this moment. It is what layer 0
            // blends from and what a bone returns to when no state animates it any more.
            bone.restRotation = t->localRotation();
            bone.restPosition = t->localPosition();
        } else {
            Log::WarningOnce(DescribeForLog() + "|bone|" + bone.path,
                             DescribeForLog() + ": no bone \"" + bone.path + "\" below the object; its tracks do nothing");
        }
    }
    m_fired.reserve(16);
    m_bonesBound = true;
}

void Animator::Rebind() {
    // The runtime must exist first, since BindBones() indexes m_runtime by layer.
    EnsureRuntime();
    BindBones();
}

void Animator::RefreshBones() {
    // A bone destroyed and made again (a limb swapped at run time) is found again by its path.
    for (Bone &bone : m_bones) {
        // Bones that were missing at binding are also looked up again in each step, so one added
        // later starts to move without a rebind. Its rest pose is then the pose it is found in.
        if (bone.transform.Get()) continue;
        if (Transform *t = AnimationClip::FindBone(transform(), bone.path)) {
            bone.transform = t;
            bone.restRotation = t->localRotation();
            bone.restPosition = t->localPosition();
        }
    }
}

// ---- lookups ----------------------------------------------------------------------------------------

int Animator::FindState(int layer, std::string_view state) const {
    // `layer` must be valid. A listed state named "Empty" is found by its index like any other;
    // only when none is listed does the name stand for kEmpty.
    const auto &states = layers[static_cast<size_t>(layer)].states;
    for (size_t s = 0; s < states.size(); ++s)
        if (states[s].name == state) return static_cast<int>(s);
    return state == kEmptyState ? kEmpty : kMissing;
}

int Animator::ResolveLayer(std::string_view state, int layer, const char *call) const {
    // A valid layer is returned without a look at the state, so callers still have to handle
    // kMissing from FindState().
    if (layer >= 0 && layer < layerCount()) return layer;
    if (layer != -1) {
        Log::ErrorOnce(DescribeForLog() + "|layer|" + call,
                       DescribeForLog() + ": " + call + " on layer " + std::to_string(layer) + ", which it does not have (" +
                           std::to_string(layerCount()) + " layers)");
        return -1;
    }
    // -1 asks for the first layer that lists the state. "Empty" is usually not listed, and then no
    // layer can be told from the name alone.
    for (int l = 0; l < layerCount(); ++l)
        for (const AnimatorState &s : layers[static_cast<size_t>(l)].states)
            if (s.name == state) return l;
    Log::WarningOnce(DescribeForLog() + "|state|" + std::string(state),
                     DescribeForLog() + ": " + call + "(\"" + std::string(state) + "\"): no layer has that state" +
                         (state == kEmptyState ? " listed; name the layer for \"Empty\"" : ""));
    return -1;
}

const AnimationClipHandle &Animator::ClipOf(int layer, int state) const {
    // The negative markers land here too, so callers can pass a layer's current state without
    // testing it.
    if (state < 0) return kNoClip;
    return layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip;
}

float Animator::StateSpeed(int layer, int state) const {
    // The neutral factor, as there is no state to take a speed from.
    if (state < 0) return 1.0f;
    return layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].speed;
}

bool Animator::HasState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= layerCount()) return false;
    // True for "Empty" on every valid layer, listed or not, because FindState() then gives kEmpty
    // and not kMissing.
    return FindState(layer, state) != kMissing;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int l = 0; l < layerCount(); ++l)
        if (layers[static_cast<size_t>(l)].name == name) return l;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    // Layer 0 counts fully whatever its stored weight, just as SamplePose() treats it.
    // SetLayerWeight(0, 0.5f) stores the value, but the pose does not change.
    return layer == 0 ? 1.0f : layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return;
    layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

void Animator::SetBool(std::string_view name, bool value) {
    for (AnimatorParameter &p : parameters)
        if (p.name == name) return void(p.value = value);
    Log::WarningOnce(DescribeForLog() + "|param|" + std::string(name),
                     DescribeForLog() + ": SetBool(\"" + std::string(name) + "\"): no such parameter");
}

bool Animator::GetBool(std::string_view name) const {
    for (const AnimatorParameter &p : parameters)
        if (p.name == name) return p.value;
    Log::WarningOnce(DescribeForLog() + "|param|" + std::string(name),
                     DescribeForLog() + ": GetBool(\"" + std::string(name) + "\"): no such parameter");
    return false;
}

// ---- state info -------------------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoOf(int layer, int state, const ClipPlayback &play) const {
    AnimatorStateInfo info;
    info.name = state < 0 ? kEmptyState : std::string_view(layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name);
    info.normalizedTime = play.normalizedTime();
    // Length and loop come from the clip in playback, not from the state's data, so they describe
    // what is running even if the state has been given another clip since.
    if (const AnimationClip *clip = play.clip()) {
        info.length = clip->length();
        info.loop = clip->loop();
    }
    info.speed = StateSpeed(layer, state);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    EnsureRuntime();
    const LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    return InfoOf(layer, r.current, r.currentPlay);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    EnsureRuntime();
    const LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    // The entry for the next state means something only during a fade; otherwise the caller gets a
    // default info.
    if (!r.fading) return {};
    return InfoOf(layer, r.next, r.nextPlay);
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    EnsureRuntime();
    return m_runtime[static_cast<size_t>(layer)].fading;
}

// ---- state changes ----------------------------------------------------------------------------------

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int l = ResolveLayer(state, layer, "Play");
    if (l < 0) return;
    // Must come before PlayIndex(), which indexes m_runtime. If layers were added or removed, this
    // rebuild puts all layers back to their defaults before the asked state is set.
    EnsureRuntime();
    const int s = FindState(l, state);
    if (s == kMissing) {
        Log::WarningOnce(DescribeForLog() + "|state|" + std::string(state),
                         DescribeForLog() + ": Play(\"" + std::string(state) + "\"): layer " + std::to_string(l) +
                             " has no such state");
        return;
    }
    PlayIndex(l, s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    const int l = ResolveLayer(state, layer, "CrossFade");
    if (l < 0) return;
    EnsureRuntime();
    const int s = FindState(l, state);
    if (s == kMissing) {
        Log::WarningOnce(DescribeForLog() + "|state|" + std::string(state),
                         DescribeForLog() + ": CrossFade(\"" + std::string(state) + "\"): layer " + std::to_string(l) +
                             " has no such state");
        return;
    }
    FadeTo(l, s, duration, normalizedTime);
}

void Animator::PlayIndex(int layer, int state, float normalizedTime) {
    LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    const AnimationClipHandle &clip = ClipOf(layer, state);
    r.current = state;
    // Normalized time is a fraction of the clip: 0.5 in a clip of 1.2 s starts at 0.6 s. A state
    // without a clip has no length to scale by and starts at 0.
    r.currentPlay.Start(clip, clip ? normalizedTime * clip->length() : 0.0f);
    // A running fade is dropped, and the next slot is emptied with it so that no clip stays behind
    // there.
    r.fading = false;
    r.next = kEmpty;
    r.nextPlay.Start(nullptr, 0.0f);
}

void Animator::FadeTo(int layer, int state, float duration, float normalizedTime) {
    // A fade without length would divide by zero in BlendLayer(), so it becomes a plain switch.
    // From here on a running fade has a duration above 0.
    if (duration <= 0.0f) return PlayIndex(layer, state, normalizedTime);
    LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    // A fade cut short starts the new one from whichever of its two states showed more.
    if (r.fading && r.fadeElapsed * 2.0f >= r.fadeDuration) {
        r.current = r.next;
        r.currentPlay = r.nextPlay;
    }
    const AnimationClipHandle &clip = ClipOf(layer, state);
    r.next = state;
    r.nextPlay.Start(clip, clip ? normalizedTime * clip->length() : 0.0f);
    r.fading = true;
    r.fadeElapsed = 0.0f;
    r.fadeDuration = duration;
}

void Animator::CheckTransitions(int layer) {
    LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    // Parameters are not consumed, so a transition whose condition still holds after the fade is
    // taken then.
    if (r.fading) return;
    for (const Link &link : r.links) {
        // "Any" leaves out the target itself; otherwise the layer would fade into the same state
        // again for as long as the parameter holds.
        const bool fromHere = link.from == kAny ? r.current != link.to : link.from == r.current;
        // The first match in list order wins, and leaving at once keeps a second match from
        // replacing the fade just begun.
        if (fromHere && parameters[static_cast<size_t>(link.parameter)].value == link.value)
            return FadeTo(layer, link.to, link.duration, 0.0f);
    }
}

// ---- the frame --------------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    if (m_advancing) return;  // an event handler asking for another step of the same animator
    m_advancing = true;
    EnsureRuntime();
    // Binding comes before any layer moves, as sampling needs bone lists that match the clips of
    // the states.
    if (!m_bonesBound || ClipsChanged()) BindBones();
    RefreshBones();
    // Cleared once for all layers; every layer appends to the same list.
    m_fired.clear();
    const float step = dt * speed;
    for (int l = 0; l < layerCount(); ++l) {
        // Transitions are checked before the layer moves, so a fade that starts in this step
        // already advances with it.
        CheckTransitions(l);
        AdvanceLayer(l, step);
    }
    // All layers have moved before the pose is sampled, and the pose is on the bones before events
    // go out, so a handler finds the bones where this step put them.
    SamplePose();
    WritePose();
    DeliverEvents();
    m_advancing = false;
}

void Animator::AdvanceLayer(int layer, float step) {
    LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    // The state being left keeps playing during a fade, so its events still fire, ahead of those
    // of the state coming in.
    r.currentPlay.Advance(step * StateSpeed(layer, r.current), m_fired);
    if (r.fading) {
        r.nextPlay.Advance(step * StateSpeed(layer, r.next), m_fired);
        // The size of the step counts, so a fade also completes when the animator plays backwards.
        // A speed of 2 ends a fade of 0.3 s after 0.15 s, and a speed of 0 holds it; the speeds of
        // the states have no part in it.
        r.fadeElapsed += std::fabs(step);
        if (r.fadeElapsed >= r.fadeDuration) {
            // The playback is copied with its time, so the new state goes on from where the fade
            // brought it instead of starting again.
            r.current = r.next;
            r.currentPlay = r.nextPlay;
            r.fading = false;
            r.next = kEmpty;
            r.nextPlay.Start(nullptr, 0.0f);
        }
    }
    // A state that has run to its end in the direction it plays gives way to the default state.
    // The default state itself is left out, or it would fade into itself over and over. Where the
    // default is kEmpty, the layer fades out to what lies beneath it. This fade starts at 0, so
    // the step still shows the last pose of the old state.
    if (!r.fading && r.current >= 0 && r.current != r.defaultState &&
        r.currentPlay.AtEnd(step * StateSpeed(layer, r.current) >= 0.0f))
        FadeTo(layer, r.defaultState, kDefaultFade, 0.0f);
}

template <class Fn>
void Animator::ForEachSample(int layer, int state, const ClipPlayback &play, Fn &&fn) {
    if (state < 0) return;
    const LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    const AnimationClip *clip = play.clip();
    // A clip swapped into the state since the bones were bound has other tracks; it waits for the rebind.
    if (!clip || clip != r.boundClips[static_cast<size_t>(state)]) return;
    const std::vector<int> &bones = r.trackBones[static_cast<size_t>(state)];
    const std::vector<BoneTrack> &tracks = clip->tracks();
    const float t = play.time();
    for (size_t k = 0; k < tracks.size(); ++k) {
        const int b = bones[k];
        if (b < 0) continue;
        // A track may lack rotations or positions; the flags tell `fn` which of the two values it
        // may use.
        Quaternion q;
        Vector3 p;
        const bool hasRotation = tracks[k].SampleRotation(t, q);
        const bool hasPosition = tracks[k].SamplePosition(t, p);
        fn(m_bones[static_cast<size_t>(b)], hasRotation, q, hasPosition, p);
    }
}

void Animator::SamplePose() {
    // Layer 0 fades from the rest pose; every higher layer from what the layers below made.
    for (Bone &bone : m_bones) {
        // Every step starts again from the rest pose, so a layer at half weight does not creep
        // further toward its clip with each frame.
        bone.rotation = bone.restRotation;
        bone.position = bone.restPosition;
        bone.rotated = bone.moved = false;
    }
    for (int l = 0; l < layerCount(); ++l) {
        const float weight = l == 0 ? 1.0f : Mathf::Clamp01(layers[static_cast<size_t>(l)].weight);
        // A layer without weight is not blended, but it was still moved on, so its clips keep
        // their time and their events fire.
        if (weight > 0.0f) BlendLayer(l, weight);
    }
}

void Animator::BlendLayer(int layer, float weight) {
    LayerRuntime &r = m_runtime[static_cast<size_t>(layer)];
    if (!r.fading) {
        ForEachSample(layer, r.current, r.currentPlay, [weight](Bone &bone, bool hasQ, const Quaternion &q, bool hasP, const Vector3 &p) {
            if (hasQ) {
                // Full weight takes the sample as it is and skips the blend. Otherwise a layer at
                // 0.5 with x = 2 over a lower result of x = 0 gives x = 1.
                bone.rotation = weight >= 1.0f ? q : Quaternion::Slerp(bone.rotation, q, weight);
                bone.rotated = true;
            }
            if (hasP) {
                bone.position = weight >= 1.0f ? p : Vector3::Lerp(bone.position, p, weight);
                bone.moved = true;
            }
        });
        return;
    }
    // The flags may still be set from another layer or an earlier step, and a bone without a
    // sample in this fade must not use those values.
    for (Bone &bone : m_bones) bone.hasFromRotation = bone.hasToRotation = bone.hasFromPosition = bone.hasToPosition = false;
    // Both states are only noted down first. bone.rotation and bone.position must keep the result
    // of the lower layers until both samples are known, because that result may stand in for a
    // missing one.
    ForEachSample(layer, r.current, r.currentPlay, [](Bone &bone, bool hasQ, const Quaternion &q, bool hasP, const Vector3 &p) {
        bone.hasFromRotation = hasQ;
        bone.fromRotation = q;
        bone.hasFromPosition = hasP;
        bone.fromPosition = p;
    });
    ForEachSample(layer, r.next, r.nextPlay, [](Bone &bone, bool hasQ, const Quaternion &q, bool hasP, const Vector3 &p) {
        bone.hasToRotation = hasQ;
        bone.toRotation = q;
        bone.hasToPosition = hasP;
        bone.toPosition = p;
    });
    // A bone only one of the two states animates fades between it and what lies beneath this layer.
    const float f = Mathf::Clamp01(r.fadeElapsed / r.fadeDuration);
    for (Bone &bone : m_bones) {
        if (bone.hasFromRotation || bone.hasToRotation) {
            // Say x is 4 in the old state, the new one has no track for the bone, and the layers
            // beneath give 0. At f = 0.25 the fade gives 3, and a layer weight of 0.5 makes that
            // 1.5. Positions below follow the same steps.
            const Quaternion a = bone.hasFromRotation ? bone.fromRotation : bone.rotation;
            const Quaternion b = bone.hasToRotation ? bone.toRotation : bone.rotation;
            bone.rotation = Quaternion::Slerp(bone.rotation, Quaternion::Slerp(a, b, f), weight);
            bone.rotated = true;
        }
        if (bone.hasFromPosition || bone.hasToPosition) {
            const Vector3 a = bone.hasFromPosition ? bone.fromPosition : bone.position;
            const Vector3 b = bone.hasToPosition ? bone.toPosition : bone.position;
            bone.position = Vector3::Lerp(bone.position, Vector3::Lerp(a, b, f), weight);
            bone.moved = true;
        }
    }
}

void Animator::WritePose() {
    for (Bone &bone : m_bones) {
        Transform *t = bone.transform.Get();
        // A missing bone keeps its entry, so the indices in trackBones stay valid and
        // RefreshBones() can fill it later.
        if (!t) continue;
        // When the last state that animated a bone lets go of it (a fade out just ended), the fade lands on
        // the rest pose; after that the bone is left to whatever else moves it.
        if (bone.rotated || bone.wasRotated) t->SetLocalRotation(bone.rotation);
        if (bone.moved || bone.wasMoved) t->SetLocalPosition(bone.position);
        // Remembered for one step only: the rest pose is written once after the last animated
        // step, and then the bone is no longer touched.
        bone.wasRotated = bone.rotated;
        bone.wasMoved = bone.moved;
    }
}

void Animator::DeliverEvents() {
    // Handlers may change this animator (Play, SetBool): they act on the next step, the list stays as it is.
    for (size_t i = 0; i < m_fired.size(); ++i)
        gameObject().SendMessage(m_fired[i].event->method, m_fired[i].event->arg);
    m_fired.clear();
}

// ---- scene data -------------------------------------------------------------------------------------

void Animator::Describe(TypeInfo<Animator> &t) {
    t.Field("speed", &Animator::speed)
        .Field("parameters", &Animator::parameters)
        .Field("layers", &Animator::layers)
        .Check([](const Animator &a, ValidateContext &ctx) {
            if (a.layers.size() > static_cast<size_t>(kMaxLayers))
                ctx.Fault("layers", "an animator has at most " + std::to_string(kMaxLayers) + " layers (0-" +
                                        std::to_string(kMaxLayers - 1) + "), this one has " + std::to_string(a.layers.size()));
            // Lookups go by name, so names have to be present and unique. Each name is compared
            // only with those before it, which puts the fault on the later of two equal ones;
            // empty names are left to their own fault.
            for (size_t p = 0; p < a.parameters.size(); ++p) {
                const std::string field = "parameters[" + std::to_string(p) + "].name";
                if (a.parameters[p].name.empty()) ctx.Fault(field, "a parameter needs a name");
                for (size_t q = 0; q < p; ++q)
                    if (a.parameters[q].name == a.parameters[p].name && !a.parameters[p].name.empty())
                        ctx.Fault(field, "a second parameter named \"" + a.parameters[p].name + "\"");
            }
            for (size_t l = 0; l < a.layers.size(); ++l) {
                const AnimatorLayer &layer = a.layers[l];
                const std::string at = "layers[" + std::to_string(l) + "]";
                auto known = [&](const std::string &name) {
                    // "Empty" may be used as a default or in a transition without being listed, in
                    // line with FindState().
                    if (name == kEmptyState) return true;
                    for (const AnimatorState &s : layer.states)
                        if (s.name == name) return true;
                    return false;
                };
                if (layer.weight < 0.0f || layer.weight > 1.0f)
                    ctx.Fault(at + ".weight", "a layer's weight is 0..1");
                // An empty default is allowed, as it selects the first state.
                if (!layer.defaultState.empty() && !known(layer.defaultState))
                    ctx.Fault(at + ".defaultState", "no state \"" + layer.defaultState + "\" in this layer");
                for (size_t s = 0; s < layer.states.size(); ++s) {
                    const AnimatorState &state = layer.states[s];
                    const std::string sat = at + ".states[" + std::to_string(s) + "]";
                    if (state.name.empty()) ctx.Fault(sat + ".name", "a state needs a name");
                    for (size_t q = 0; q < s; ++q)
                        if (layer.states[q].name == state.name && !state.name.empty())
                            ctx.Fault(sat + ".name", "a second state named \"" + state.name + "\" in this layer");
                    // FindState() would return such a state by index and play its clip, although
                    // the name promises an empty layer.
                    if (state.name == kEmptyState && state.clip)
                        ctx.Fault(sat + ".clip", "the state \"Empty\" plays nothing; give a state with a clip another name");
                    if (!state.clip) continue;
                    // Bones are looked up as BindBones() does it, so this reports in the data what
                    // would otherwise be a warning at run time and a track without effect.
                    for (const std::string &bone : state.clip->MissingBones(a.transform()))
                        ctx.Fault(sat + ".clip", "clip \"" + state.clip->name() + "\" animates the bone \"" + bone +
                                                     "\", which " + a.gameObject().path() + " does not have");
                }
                for (size_t i = 0; i < layer.transitions.size(); ++i) {
                    const AnimatorTransition &tr = layer.transitions[i];
                    const std::string tat = at + ".transitions[" + std::to_string(i) + "]";
                    // "Any" is accepted only as a source; as a target it would have to be the name
                    // of a listed state.
                    if (tr.from != "Any" && !known(tr.from))
                        ctx.Fault(tat + ".from", "no state \"" + tr.from + "\" in this layer (or \"Any\")");
                    if (!known(tr.to)) ctx.Fault(tat + ".to", "no state \"" + tr.to + "\" in this layer");
                    if (tr.from == tr.to) ctx.Fault(tat + ".to", "a transition from a state to itself would restart it every frame");
                    bool hasParameter = false;
                    for (const AnimatorParameter &p : a.parameters) hasParameter = hasParameter || p.name == tr.parameter;
                    // BuildRuntime() drops such a transition without a word, so this fault is
                    // where it shows.
                    if (!hasParameter)
                        ctx.Fault(tat + ".parameter", "no parameter \"" + tr.parameter + "\" in the animator's parameters");
                    if (tr.duration < 0.0f) ctx.Fault(tat + ".duration", "a cross-fade lasts 0 or more seconds");
                }
            }
        });
}

ARENA_DESCRIBED(Animator)

}  // namespace arena
