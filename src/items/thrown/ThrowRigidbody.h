#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class AudioSource;
class RigidBody;
class SceneObject;
class Transform;

/// Throws copies of item templates as physical bodies: from near the camera along the ray through a
/// tap, or from a transform along its forward axis. One per scene; it keeps nothing of what it threw.
class ThrowRigidbody : public Component {
public:
    Ref<AudioSource> audioSource;  // the shared one, on the object tagged "AudioSource"

    /// A copy of `Obj` at the main camera plus `camOffset`, turned by `rotMode` (a RotationModes value),
    /// its body sent at `force` m/s parallel to the camera ray through screen point `touchPos` (px).
    void ThrowForward(const Template &Obj, Vector3 touchPos, float force, int rotMode, Vector3 camOffset,
                      const AudioClipHandle &throwSound);
    /// A copy of `Obj` at `planePoint`'s pose, its body sent at `force` m/s along `planePoint`'s forward axis.
    void ThrowSwipe(const Template &Obj, const Transform &planePoint, float force, const AudioClipHandle &throwSound);

    void OnCreate() override;

    static void Describe(TypeInfo<ThrowRigidbody> &t);

private:
    /// The body to push on a fresh copy: its root's, else its root's first child's. Without either the
    /// copy is destroyed (once-only warning naming the template) and null comes back.
    RigidBody *BodyToLaunch(SceneObject &copy, const Template &Obj);
    void PlaySound(const AudioClipHandle &throwSound);
};

}  // namespace arena
