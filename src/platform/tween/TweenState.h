#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector4.h"
#include "platform/tween/Ease.h"
#include "platform/tween/ShakePath.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>

namespace arena {

/// How a tween turns eased progress into the value it writes.
enum class TweenBlend {
    Lerp,           // per component from start to end: numbers, vectors, colours, Euler angles
    Slerp,          // the short way between two rotations (start and end hold quaternions)
    ShakeOffset,    // start plus a random, fading offset path
    ShakeRotation,  // start turned by a random, fading Euler path
    Punch,          // start plus a fading swing toward start + punch and back
};

/// One tween as its system keeps it: what it drives, how, and where it is in its timeline.
/// Every value travels as four floats, so one state type serves numbers, vectors, colours and rotations.
struct TweenState {
    using Getter = std::function<Vector4()>;
    using Setter = std::function<void(const Vector4 &)>;

    /// Reads the start value and settles the end; runs once, when the delay is over.
    void Begin();
    /// Writes the value at eased progress `p` (0..1) of the current play.
    void Apply(float p);
    /// Writes the exact value the finished tween rests on (no rounding left from the blend).
    void ApplyFinal();
    /// A new loop starts: shakes draw a fresh path.
    void OnNewPlay();
    /// Whether a Yoyo loop runs this tween backwards (shakes and punches always run forwards).
    bool MirrorsOnYoyo() const { return blend == TweenBlend::Lerp || blend == TweenBlend::Slerp; }
    /// Seconds of all plays together, without the delay; infinite for endless loops.
    double TotalDuration() const;

    std::uint32_t id = 0;
    Ref<Object> target;  // the tween dies with it
    Getter get;
    Setter set;
    std::function<void()> onComplete;
    TweenBlend blend = TweenBlend::Lerp;
    Ease ease = Tween::kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;         // whole plays; -1 = endless
    float duration = 0.0f; // seconds of one play
    float delay = 0.0f;    // seconds before the first play
    Vector4 to;            // end as given; an offset when relative; strength or punch for shakes
    int vibrato = 10;      // shakes: changes of direction a second; punch: swings over the play
    float shape = 90.0f;   // shake randomness in degrees, or punch elasticity 0..1
    bool relative = false;
    bool unscaled = false; // runs on real time, so slow motion leaves it alone (the UI's own animations)

    // Timeline.
    double waited = 0.0;   // seconds of the delay spent
    double elapsed = 0.0;  // seconds played since the delay ended
    long long play = 0;    // index of the current loop
    bool started = false;
    bool dead = false;     // finished or killed; the system drops it at the end of its step
    Vector4 start;
    Vector4 end;
    ShakePath shake;
};

}  // namespace arena
