#include "platform/anim/Animation.h"

#include "platform/anim/AnimationClipField.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void Animation::OnCreate() { AnimationSystem::Of(scene()).Add(*this); }

void Animation::OnEnable() {
    if (playAutomatically && clip && !m_playing) Play();
}

bool Animation::Play() {
    if (!clip) {
        Log::WarningOnce(DescribeForLog() + "|noclip", DescribeForLog() + ": Play() without a clip");
        return false;
    }
    return Play(clip);
}

bool Animation::Play(const AnimationClipHandle &other) {
    if (!other) return false;
    // Playing the clip already loaded continues from its current time, so repeated calls do not
    // restart it. Another clip starts at 0 s.
    if (m_playback.clip() != other.get()) m_playback.Start(other, 0.0f);
    m_playing = true;
    return true;
}

void Animation::Stop() {
    m_playing = false;
    m_playback.SetTime(0.0f);
}

void Animation::SetTime(float seconds) {
    // Before anything has played, this loads the default clip at that time without starting it; a
    // later Play() of the same clip goes on from there.
    if (!m_playback.clip() && clip) m_playback.Start(clip, seconds);
    else m_playback.SetTime(seconds);
}

void Animation::Bind() {
    const AnimationClip *c = m_playback.clip();
    m_boundClip = c;
    m_trackBones.clear();
    if (!c) return;
    for (const BoneTrack &track : c->tracks()) {
        Transform *t = AnimationClip::FindBone(transform(), track.path);
        if (!t)
            Log::WarningOnce(DescribeForLog() + "|bone|" + track.path,
                             DescribeForLog() + ": no bone \"" + track.path + "\" below the object; its track does nothing");
        // A missing bone is stored as null too, because Advance pairs m_trackBones[k] with
        // tracks[k] by index.
        m_trackBones.emplace_back(t);
    }
    m_fired.reserve(8);
}

void Animation::Advance(float dt) {
    if (!m_playing || !m_playback.clip() || m_advancing) return;
    m_advancing = true;
    if (m_boundClip != m_playback.clip()) Bind();
    const AnimationClip &c = *m_playback.clip();
    const float step = dt * speed;
    m_fired.clear();
    m_playback.Advance(step, m_fired);

    const float t = m_playback.time();
    const std::vector<BoneTrack> &tracks = c.tracks();
    for (size_t k = 0; k < tracks.size(); ++k) {
        Transform *bone = m_trackBones[k].Get();
        if (!bone) {
            // Found again by path when the bone was destroyed and made anew.
            if ((bone = AnimationClip::FindBone(transform(), tracks[k].path))) m_trackBones[k] = bone;
            else continue;
        }
        Quaternion q;
        Vector3 p;
        if (tracks[k].SampleRotation(t, q)) bone->SetLocalRotation(q);
        if (tracks[k].SamplePosition(t, p)) bone->SetLocalPosition(p);
        if (tracks[k].SampleScale(t, p)) bone->SetLocalScale(p);
    }
    if (m_playback.AtEnd(step >= 0.0f)) {
        // Rewound before the events go out, so a handler's Play() starts the clip over.
        m_playing = false;
        m_playback.SetTime(step >= 0.0f ? 0.0f : c.length());
    }
    for (size_t i = 0; i < m_fired.size(); ++i)
        gameObject().SendMessage(m_fired[i].event->method, m_fired[i].event->arg);
    m_fired.clear();
    m_advancing = false;
}

void Animation::Describe(TypeInfo<Animation> &t) {
    t.Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed)
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("Stop", &Animation::Stop)
        .Check([](const Animation &a, ValidateContext &ctx) {
            // No clip is valid, since Play(other) can supply one at run time.
            if (!a.clip) return;
            for (const std::string &bone : a.clip->MissingBones(a.transform()))
                ctx.Fault("clip", "clip \"" + a.clip->name() + "\" animates the bone \"" + bone + "\", which " +
                                      a.gameObject().path() + " does not have");
        });
}

ARENA_DESCRIBED(Animation)

}  // namespace arena
