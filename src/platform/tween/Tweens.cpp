#include "platform/tween/Tweens.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <utility>

namespace arena::Tweens {

namespace {

// The target stored here decides how long the tween lives and what Kill matches, so it must be the
// object whose lifetime covers everything the accessors touch. `to` is not always an end value:
// for the shake and punch blends it carries the strength.
TweenState Prepare(Object &target, float duration, TweenState::Getter get, TweenState::Setter set, const Vector4 &to,
                   TweenBlend blend = TweenBlend::Lerp) {
    TweenState s;
    s.target.Reset(&target);
    s.get = std::move(get);
    s.set = std::move(set);
    s.to = to;
    // A negative duration becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison is false.
    s.duration = std::max(0.0f, duration);
    s.blend = blend;
    // Lerp and Slerp keep the ease a new TweenState starts with; for the other blends a second
    // curve would distort their own fade.
    if (blend != TweenBlend::Lerp && blend != TweenBlend::Slerp) s.ease = Ease::Linear;  // they fade on their own
    return s;
}

bool IsUiObject(Object &target) {
    if (auto *object = dynamic_cast<SceneObject *>(&target)) return object->GetComponent<RectTransform>() != nullptr;
    if (auto *component = dynamic_cast<Component *>(&target))
        return component->gameObject().GetComponent<RectTransform>() != nullptr;
    return false;
}

Tween Launch(Object &target, TweenState state) {
    TweenSystem *system = TweenSystem::Of(target, true);
    if (!system) {
        Log::WarningOnce("tween-without-scene", "A tween was asked for on something outside any scene; ignored.");
        return {};
    }
    state.unscaled = IsUiObject(target);
    return system->Add(std::move(state));
}

// Unused components are 0: a float 5 travels as (5, 0, 0, 0) and comes back through x.
Vector4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
Vector4 Pack(const Vector2 &v) { return {v.x, v.y, 0.0f, 0.0f}; }
Vector4 Pack(const Vector3 &v) { return {v, 0.0f}; }
Vector4 Pack(const Color &c) { return {c.r, c.g, c.b, c.a}; }
Vector4 Pack(const Quaternion &q) { return {q.x, q.y, q.z, q.w}; }

// The primary template has no body, so a type without a specialisation below fails to build
// instead of converting wrongly.
template <class T>
T Unpack(const Vector4 &v);
template <>
float Unpack<float>(const Vector4 &v) { return v.x; }
template <>
Vector2 Unpack<Vector2>(const Vector4 &v) { return {v.x, v.y}; }
template <>
Vector3 Unpack<Vector3>(const Vector4 &v) { return v.xyz(); }
template <>
Color Unpack<Color>(const Vector4 &v) { return {v.x, v.y, v.z, v.w}; }

template <class T>
Tween GenericTo(Object &owner, std::function<T()> get, std::function<void(T)> set, const T &to, float duration) {
    // Calling an empty std::function throws. The check has to come before the wrapping, since the
    // lambdas that hold the functions are never empty themselves.
    if (!get || !set) {
        Log::WarningOnce("tween-without-accessors", "A value tween needs both a getter and a setter; ignored.");
        return {};
    }
    // The lambdas own the moved functions. Anything those capture by reference must outlive the
    // tween, because `owner` is the one object being watched.
    return Launch(owner, Prepare(owner, duration, [g = std::move(get)] { return Pack(g()); },
                                 [s = std::move(set)](const Vector4 &v) { s(Unpack<T>(v)); }, Pack(to)));
}

TweenState::Getter LocalPosition(Transform &t) {
    return [p = &t] { return Pack(p->localPosition()); };
}
TweenState::Setter SetLocalPosition(Transform &t) {
    return [p = &t](const Vector4 &v) { p->SetLocalPosition(v.xyz()); };
}
// Rotation travels as a quaternion in x, y, z, w order, and the setter below must rebuild it in
// the same order.
TweenState::Getter LocalRotation(Transform &t) {
    return [p = &t] { return Pack(p->localRotation()); };
}
TweenState::Setter SetLocalRotation(Transform &t) {
    return [p = &t](const Vector4 &v) { p->SetLocalRotation(Quaternion(v.x, v.y, v.z, v.w)); };
}
TweenState::Getter LocalScale(Transform &t) {
    return [p = &t] { return Pack(p->localScale()); };
}
TweenState::Setter SetLocalScale(Transform &t) {
    return [p = &t](const Vector4 &v) { p->SetLocalScale(v.xyz()); };
}

}  // namespace

// Accessors capture the transform by address: the system checks the tween's target Ref before every
// call, so they never run once the transform is gone.

Tween Move(Transform &transform, Vector3 to, float duration) {
    return Launch(transform, Prepare(transform, duration, [p = &transform] { return Pack(p->position()); },
                                     [p = &transform](const Vector4 &v) { p->SetPosition(v.xyz()); }, Pack(to)));
}

Tween MoveLocal(Transform &transform, Vector3 to, float duration) {
    return Launch(transform,
                  Prepare(transform, duration, LocalPosition(transform), SetLocalPosition(transform), Pack(to)));
}

Tween MoveY(Transform &transform, float to, float duration) {
    return Launch(transform, Prepare(
                                 transform, duration, [p = &transform] { return Pack(p->position().y); },
                                 [p = &transform](const Vector4 &v) {
                                     // The whole position is read again on each call, so x and z
                                     // written by another tween since the last step survive.
                                     // Values captured at the start would undo that motion.
                                     Vector3 position = p->position();
                                     position.y = v.x;
                                     p->SetPosition(position);
                                 },
                                 Pack(to)));
}

Tween Scale(Transform &transform, Vector3 to, float duration) {
    return Launch(transform, Prepare(transform, duration, LocalScale(transform), SetLocalScale(transform), Pack(to)));
}

Tween Scale(Transform &transform, float to, float duration) {
    return Scale(transform, Vector3(to, to, to), duration);
}

Tween LocalRotate(Transform &transform, Vector3 eulerTo, float duration, RotateMode mode) {
    // In this mode the accessors exchange quaternions while `to` stays packed Euler angles with w
    // at 0. The Slerp blend marks that difference, so the two must be changed together.
    if (mode == RotateMode::Fast)
        return Launch(transform, Prepare(transform, duration, LocalRotation(transform), SetLocalRotation(transform),
                                         Pack(eulerTo), TweenBlend::Slerp));
    // Counting degrees: the Euler angles themselves are the tweened value.
    return Launch(transform, Prepare(
                                 transform, duration, [p = &transform] { return Pack(p->localEulerAngles()); },
                                 [p = &transform](const Vector4 &v) { p->SetLocalEulerAngles(v.xyz()); },
                                 Pack(eulerTo)));
}

static bool ShakeRefused(Transform &transform) {
    return !cameraShakes && transform.gameObject().GetComponent<Camera>() != nullptr;
}

Tween ShakePosition(Transform &transform, float duration, Vector3 strength, int vibrato, float randomness) {
    if (ShakeRefused(transform)) return {};
    TweenState s = Prepare(transform, duration, LocalPosition(transform), SetLocalPosition(transform), Pack(strength),
                           TweenBlend::ShakeOffset);
    s.vibrato = vibrato;
    s.shape = randomness;
    return Launch(transform, std::move(s));
}

Tween ShakeRotation(Transform &transform, float duration, Vector3 strength, int vibrato, float randomness) {
    if (ShakeRefused(transform)) return {};
    TweenState s = Prepare(transform, duration, LocalRotation(transform), SetLocalRotation(transform), Pack(strength),
                           TweenBlend::ShakeRotation);
    s.vibrato = vibrato;
    s.shape = randomness;
    return Launch(transform, std::move(s));
}

Tween PunchScale(Transform &transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    TweenState s =
        Prepare(transform, duration, LocalScale(transform), SetLocalScale(transform), Pack(punch), TweenBlend::Punch);
    // `shape` holds the elasticity here but an angle in the shakes, so its meaning depends on the
    // blend.
    s.vibrato = vibrato;
    s.shape = elasticity;
    return Launch(transform, std::move(s));
}

Tween To(Object &owner, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return GenericTo<float>(owner, std::move(get), std::move(set), to, duration);
}

Tween To(Object &owner, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration) {
    return GenericTo<Vector2>(owner, std::move(get), std::move(set), to, duration);
}

Tween To(Object &owner, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration) {
    return GenericTo<Vector3>(owner, std::move(get), std::move(set), to, duration);
}

Tween To(Object &owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
    return GenericTo<Color>(owner, std::move(get), std::move(set), to, duration);
}

int Kill(Object &target, bool complete) {
    // Passing false avoids adding a system to a scene just to find that it has no tweens.
    TweenSystem *system = TweenSystem::Of(target, false);
    if (!system) return 0;
    // Move and its relatives record the Transform as target, not the scene object, so the
    // transform is passed along as a second match. For a component the cast gives null and just
    // its own tweens are meant.
    const auto *object = dynamic_cast<SceneObject *>(&target);
    return system->KillTweensOf(target, object ? &object->transform() : nullptr, complete);
}

}  // namespace arena::Tweens
