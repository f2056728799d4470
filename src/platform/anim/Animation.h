#pragma once

#include "platform/anim/ClipPlayback.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class Transform;

/// Plays one clip at a time straight onto the bones below its object (items, props): no layers, no fades.
/// Events of the clip are sent to the object as an Animator sends them. A clip that does not loop stops
/// at its end and rewinds, leaving its last pose.
class Animation : public Component {
public:
    AnimationClipHandle clip;       // what Play() plays ("items/wand_wave" in scene data)
    bool playAutomatically = true;  // play `clip` whenever the component becomes enabled
    float speed = 1.0f;             // times the clip's own pace; negative plays backwards

    /// Plays `clip`; false without one. A clip already playing goes on where it is.
    bool Play();
    /// Plays `other` from its start (or goes on, if it is the one playing); false for null.
    bool Play(const AnimationClipHandle &other);
    /// Stops and rewinds; the bones keep the pose they have.
    void Stop();
    void Rewind() { SetTime(0.0f); }
    bool isPlaying() const { return m_playing; }
    /// Seconds into the clip playing (or about to play); events at exactly a time set here fire on the next step.
    float time() const { return m_playback.time(); }
    void SetTime(float seconds);
    const AnimationClip *playingClip() const { return m_playback.clip(); }

    /// Moves the clip on by `dt` seconds, poses the bones and sends the events passed; the animation step
    /// calls it each frame for every enabled Animation on an active object.
    void Advance(float dt);

    void OnCreate() override;
    void OnEnable() override;

    static void Describe(TypeInfo<Animation> &t);

private:
    void Bind();

    ClipPlayback m_playback;
    bool m_playing = false;
    const AnimationClip *m_boundClip = nullptr;
    std::vector<Ref<Transform>> m_trackBones;  // per track of the bound clip
    std::vector<ClipPlayback::Fired> m_fired;
    bool m_advancing = false;
};

}  // namespace arena
