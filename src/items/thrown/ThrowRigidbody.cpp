#include "items/thrown/ThrowRigidbody.h"

#include "interaction/StuffObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"

namespace arena {

void ThrowRigidbody::OnCreate() {
    if (SceneObject *shared = scene().FindWithTag("AudioSource")) audioSource = shared->GetComponent<AudioSource>();
}

void ThrowRigidbody::ThrowForward(const Template &Obj, Vector3 touchPos, float force, int rotMode, Vector3 camOffset,
                                  const AudioClipHandle &throwSound) {
    Camera *cam = Camera::main(scene());
    if (!cam) {
        Log::WarningOnce("ThrowRigidbody|camera", DescribeForLog() + ": no main camera to throw from");
        return;
    }
    // The offset is added along world axes and does not turn with the camera: (0, 0, 1) is one
    // unit along world z whichever way the camera faces.
    SceneObject &copy = scene().Instantiate(Obj, cam->transform().position() + camOffset, Quaternion::identity);
    const Ray ray = cam->ScreenPointToRay({touchPos.x, touchPos.y});
    // The mode turns only the copy; the flight direction comes from the ray. A value that matches
    // no case leaves the identity rotation given at instantiation.
    switch (static_cast<RotationModes>(rotMode)) {
    case RotationModes::ray_direction: copy.transform().SetRotation(Quaternion::LookRotation(ray.direction)); break;
    case RotationModes::random: copy.transform().SetRotation(Random::rotation()); break;
    case RotationModes::identity: break;
    }
    RigidBody *body = BodyToLaunch(copy, Obj);
    if (!body) return;
    // Parallel to the camera ray from the offset launch point, not aimed at the tapped point.
    body->AddForce(ray.direction * force, ForceMode::VelocityChange);
    PlaySound(throwSound);
}

void ThrowRigidbody::ThrowSwipe(const Template &Obj, const Transform &planePoint, float force,
                                const AudioClipHandle &throwSound) {
    SceneObject &copy = scene().Instantiate(Obj, planePoint.position(), planePoint.rotation());
    RigidBody *body = BodyToLaunch(copy, Obj);
    if (!body) return;
    // VelocityChange ignores mass, so a force of 12 sends a light and a heavy copy off at the same
    // 12 m/s.
    body->AddForce(planePoint.forward() * force, ForceMode::VelocityChange);
    PlaySound(throwSound);
}

RigidBody *ThrowRigidbody::BodyToLaunch(SceneObject &copy, const Template &Obj) {
    RigidBody *body = copy.GetComponent<RigidBody>();
    // Covers templates whose root is a plain holder. Only the first child is tried, so a body on a
    // later child or deeper down is not found.
    if (!body && copy.transform().childCount() > 0)
        body = copy.transform().GetChild(0)->gameObject().GetComponent<RigidBody>();
    if (body) return body;
    // A copy that cannot fly would only hang in front of the camera.
    Log::WarningOnce("ThrowRigidbody|no body|" + Obj.name,
                     DescribeForLog() + ": the template \"" + Obj.name +
                         "\" has no RigidBody on its root or first child; nothing is thrown");
    // The null returned after this makes both callers leave before the push and the sound.
    scene().Destroy(copy);
    return nullptr;
}

void ThrowRigidbody::PlaySound(const AudioClipHandle &throwSound) {
    if (!throwSound) return;
    // The reference can be empty here when the tagged object did not exist yet at creation, or has
    // been destroyed since.
    if (!audioSource)
        if (SceneObject *shared = scene().FindWithTag("AudioSource")) audioSource = shared->GetComponent<AudioSource>();
    if (AudioSource *source = audioSource.Get()) source->PlayOneShot(throwSound);
}

void ThrowRigidbody::Describe(TypeInfo<ThrowRigidbody> &t) { t.Field("audioSource", &ThrowRigidbody::audioSource); }

ARENA_DESCRIBED(ThrowRigidbody)

}  // namespace arena
