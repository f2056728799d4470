#pragma once

#include "platform/anim/AnimationClip.h"

#include <vector>

namespace arena {

/// One clip being played: where it is, how far it has run, and which events its time passes over.
/// The time runs on past the end of a looping clip (whole passes count in normalizedTime) and stops at the
/// end of one that does not loop (or at its start when running backwards).
class ClipPlayback {
public:
    /// An event the last Advance passed, with the clip that holds it kept alive until it is delivered.
    struct Fired {
        AnimationClipHandle clip;
        const AnimationEvent *event = nullptr;
    };

    /// Starts `clip` (may be null: plays nothing) at `time` seconds; events at exactly that time fire on the next Advance.
    void Start(AnimationClipHandle clip, float time);
    /// Jumps to `time` seconds without firing what lies between; events at exactly that time fire on the next Advance.
    void SetTime(float time);
    /// Moves the time by `dt` seconds (negative runs backwards) and appends every event passed, in the order
    /// passed, to `fired`: each once per pass, also when one step covers several passes.
    void Advance(float dt, std::vector<Fired> &fired);

    const AnimationClip *clip() const { return m_clip.get(); }
    const AnimationClipHandle &handle() const { return m_clip; }
    /// Position in the clip: wrapped into the clip for a looping clip, held at its ends otherwise.
    float time() const;
    /// Seconds from the clip's start, with the passes of a looping clip counted.
    double elapsed() const { return m_elapsed; }
    /// elapsed / length: 1.0 is one pass; 0 without a clip.
    float normalizedTime() const;
    /// A clip that does not loop has reached its end in the direction of play.
    bool AtEnd(bool forward) const;

    /// At most this many whole passes fire their events in one Advance; a longer step skips the rest.
    static constexpr int kMaxPassesPerStep = 64;

private:
    AnimationClipHandle m_clip;
    double m_elapsed = 0.0;
    bool m_startPending = true;  // m_elapsed itself has not been passed yet
};

}  // namespace arena
