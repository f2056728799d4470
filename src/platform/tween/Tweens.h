#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace arena {

class Object;
class Transform;

/// How LocalRotate reaches its target: the short way, or by counting Euler degrees (so 720 is two turns).
enum class RotateMode { Fast, FastBeyond360 };

/// Starting tweens. Each reads its start value when it begins (after its delay), runs in frame step 4
/// and dies silently with its target. The scene's TweenSystem is added on first use.
namespace Tweens {

/// World position.
Tween Move(Transform &transform, Vector3 to, float duration);
Tween MoveLocal(Transform &transform, Vector3 to, float duration);
/// World height only; x and z stay free for other motion.
Tween MoveY(Transform &transform, float to, float duration);
/// Local scale.
Tween Scale(Transform &transform, Vector3 to, float duration);
Tween Scale(Transform &transform, float to, float duration);
Tween LocalRotate(Transform &transform, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);

/// The player's camera-shake switch: while false, shakes of an object with a Camera start no tween
/// (the handle reads "not running") and everything else shakes as before.
inline bool cameraShakes = true;

/// Random jolts of the local position, fading out, `vibrato` changes of direction a second; each may
/// stray up to `randomness` degrees from straight back. Ends exactly on the starting position.
Tween ShakePosition(Transform &transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f);
/// The same for the local rotation, `strength` in Euler degrees.
Tween ShakeRotation(Transform &transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f);
/// Local scale swings toward start + punch and back, `vibrato` times, smaller each time; `elasticity`
/// (0..1) is how far it swings past the start on the way back. Ends exactly on the starting scale.
Tween PunchScale(Transform &transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

/// Any value reachable through a getter and a setter; `owner` (a scene object or component) is the
/// target: the tween dies with it, and Kill(owner) stops it.
Tween To(Object &owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(Object &owner, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration);
Tween To(Object &owner, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration);
Tween To(Object &owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);

/// Kills every tween on `target`; a scene object also takes its transform's tweens. Returns how many.
int Kill(Object &target, bool complete = false);

}  // namespace Tweens

}  // namespace arena
