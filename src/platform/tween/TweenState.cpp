/*
 * Computes and writes a tween's values through its getter and setter. Begin fixes the start and
 * end, Apply blends between them for each step, and ApplyFinal writes the resting value. The blend
 * kind chooses the formula, and rotations travel through the same four floats as quaternions.
 */
#include "platform/tween/TweenState.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <cmath>
#include <limits>

namespace arena {

namespace {

Quaternion AsRotation(const Vector4 &v) { return {v.x, v.y, v.z, v.w}; }
Vector4 AsValue(const Quaternion &q) { return {q.x, q.y, q.z, q.w}; }

/// Punch curve: one swing out per `swings` half-wave, the backswings scaled by elasticity,
/// all fading linearly to nothing at the end.
float PunchWave(float p, int swings, float elasticity) {
    // With 2 swings and elasticity 0.5, p = 0.25 gives 1 * 0.75 = 0.75 and p = 0.75 gives -1 * 0.5
    // * 0.25 = -0.125.
    float wave = std::sin(Mathf::PI * static_cast<float>(swings) * p);
    if (wave < 0.0f) wave *= elasticity;
    return wave * (1.0f - p);
}

}  // namespace

void TweenState::Begin() {
    // Set before the getter runs, so a SetDelay or SetRelative made from inside it changes
    // nothing.
    started = true;
    play = 0;
    start = get();
    switch (blend) {
        case TweenBlend::Lerp:
            end = relative ? start + to : to;
            break;
        case TweenBlend::Slerp: {
            // A relative rotation adds Euler angles to the start's angles; it does not multiply
            // quaternions.
            const Vector3 euler = relative ? AsRotation(start).eulerAngles() + to.xyz() : to.xyz();
            end = AsValue(Quaternion::Euler(euler));
            break;
        }
        case TweenBlend::ShakeOffset:
        case TweenBlend::ShakeRotation:
            shake.Reset(to.xyz(), duration, vibrato, shape);
            break;
        case TweenBlend::Punch:
            break;
    }
}

void TweenState::Apply(float p) {
    switch (blend) {
        case TweenBlend::Lerp:
            set(Vector4::LerpUnclamped(start, end, p));
            break;
        case TweenBlend::Slerp:
            set(AsValue(Quaternion::SlerpUnclamped(AsRotation(start), AsRotation(end), p)));
            break;
        case TweenBlend::ShakeOffset:
            set(start + Vector4(shake.Sample(p), 0.0f));
            break;
        case TweenBlend::ShakeRotation:
            set(AsValue(AsRotation(start) * Quaternion::Euler(shake.Sample(p))));
            break;
        case TweenBlend::Punch:
            set(start + Vector4(to.xyz() * PunchWave(p, Mathf::Max(1, vibrato), Mathf::Clamp01(shape)), 0.0f));
            break;
    }
}

// Two yoyo plays rest on the start, three on the end. An endless yoyo completed by hand has no
// last play to count, so it rests on the end.
void TweenState::ApplyFinal() {
    // An even number of yoyo plays ends where it began; shakes and punches always come back to rest.
    const bool backAtStart = !MirrorsOnYoyo() || (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0);
    set(backAtStart ? start : end);
}

// Begin has drawn the path for play 0, so this is needed from play 1 on.
void TweenState::OnNewPlay() {
    if (blend == TweenBlend::ShakeOffset || blend == TweenBlend::ShakeRotation)
        shake.Reset(to.xyz(), duration, vibrato, shape);
}

double TweenState::TotalDuration() const {
    // Infinity keeps the end test in the system's step false for endless loops, even when one play
    // lasts 0 seconds.
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * loops;
}

}  // namespace arena
