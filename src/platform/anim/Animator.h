#pragma once

#include "platform/anim/AnimatorLayer.h"
#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// Plays clips on the bones below its object through up to five layers of named states.
/// - Each layer is in one state, or cross-fading from its current state to the next one. Transitions follow
///   bool parameters; a state whose clip does not loop returns to the layer's default state at its end.
/// - Higher layers override lower ones on the bones their states animate (by the layer's weight); the state
///   "Empty", which every layer has, plays nothing and leaves all bones to the layers below.
/// - The pose is sampled in the animation step of the frame (step 5), then the events passed are sent
///   to the object (SendMessage(method, arg)).
/// - During a cross-fade the current state is still the one being left (as GetCurrentStateInfo reports);
///   GetNextStateInfo tells the one being entered.
class Animator : public Component {
public:
    static constexpr int kMaxLayers = 5;
    static constexpr float kDefaultFade = 0.15f;  // seconds
    static constexpr std::string_view kEmptyState = "Empty";

    float speed = 1.0f;                        // times every state's own speed
    std::vector<AnimatorParameter> parameters; // the bools transitions test
    std::vector<AnimatorLayer> layers;         // 0 = base; at most kMaxLayers

    /// Switches at once to `state` at `normalizedTime` (0..1 of its clip). Layer -1: the first layer that lists it.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    /// Fades from what the layer shows now to `state` over `duration` seconds.
    void CrossFade(std::string_view state, float duration = kDefaultFade, int layer = -1, float normalizedTime = 0.0f);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    /// The state a layer is fading to; an info without a name when it is not fading.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Whether `state` is a state of `layer` ("Empty" always is).
    bool HasState(int layer, std::string_view state) const;
    int layerCount() const { return static_cast<int>(layers.size()); }
    /// The index of the layer with that name, or -1.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// Moves every layer on by `dt` seconds, poses the bones and sends the events passed. The animation step
    /// calls it each frame for every enabled animator on an active object.
    void Advance(float dt);
    /// Finds the bones again and takes their current local poses as the rest pose fades start from.
    void Rebind();

    void OnCreate() override;

    static void Describe(TypeInfo<Animator> &t);

private:
    static constexpr int kEmpty = -1;    // the "Empty" state when no entry of that name is listed
    static constexpr int kMissing = -2;  // no such state
    static constexpr int kAny = -3;      // a transition's "Any"

    struct Link {
        int from = kMissing;
        int to = kMissing;
        int parameter = -1;
        bool value = true;
        float duration = kDefaultFade;
    };
    struct LayerRuntime {
        int current = kEmpty;
        ClipPlayback currentPlay;
        int next = kEmpty;
        ClipPlayback nextPlay;
        bool fading = false;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        int defaultState = kEmpty;
        size_t stateCount = 0;       // the shape of the layer's data the runtime was made for
        size_t transitionCount = 0;
        std::vector<Link> links;
        std::vector<std::vector<int>> trackBones;       // per state, per track of its clip: bone index or -1
        std::vector<const AnimationClip *> boundClips;  // per state: the clip trackBones was made for
    };
    struct Bone {
        std::string path;
        Ref<Transform> transform;
        Quaternion restRotation;
        Vector3 restPosition;
        // This frame's pose, built up layer by layer.
        Quaternion rotation;
        Vector3 position;
        bool rotated = false;
        bool moved = false;
        bool wasRotated = false;  // last frame's pose set it: a bone no state animates any more goes back to rest
        bool wasMoved = false;
        // The two states of a layer that is cross-fading.
        Quaternion fromRotation, toRotation;
        Vector3 fromPosition, toPosition;
        bool hasFromRotation = false, hasToRotation = false, hasFromPosition = false, hasToPosition = false;
    };

    void EnsureRuntime() const;
    void BuildRuntime() const;
    void BindBones();
    bool ClipsChanged() const;
    void RefreshBones();
    int FindState(int layer, std::string_view state) const;
    int ResolveLayer(std::string_view state, int layer, const char *call) const;
    const AnimationClipHandle &ClipOf(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, int state, const ClipPlayback &play) const;
    void PlayIndex(int layer, int state, float normalizedTime);
    void FadeTo(int layer, int state, float duration, float normalizedTime);
    void CheckTransitions(int layer);
    void AdvanceLayer(int layer, float step);
    void SamplePose();
    void BlendLayer(int layer, float weight);
    template <class Fn>
    void ForEachSample(int layer, int state, const ClipPlayback &play, Fn &&fn);
    void WritePose();
    void DeliverEvents();

    mutable std::vector<LayerRuntime> m_runtime;  // made on first use, remade when the layer lists change shape
    mutable bool m_bonesBound = false;
    mutable size_t m_parameterCount = 0;
    std::vector<Bone> m_bones;
    std::vector<ClipPlayback::Fired> m_fired;
    bool m_advancing = false;
};

}  // namespace arena
