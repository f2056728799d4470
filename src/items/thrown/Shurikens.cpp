#include "items/thrown/Shurikens.h"

#include "interaction/StuffObject.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"

namespace arena {

namespace {

constexpr float kSpinChoices[] = {-1.0f, 1.0f, 1.2f, -1.2f};

}  // namespace

void Shurikens::OnCreate() {
    mStuffObject = StuffObject::OfRoot(gameObject());
    if (SceneObject *shared = scene().FindWithTag("AudioSource")) audioSource = shared->GetComponent<AudioSource>();
}

void Shurikens::OnTouchDownCall(const Finger &finger) {
    Camera *cam = Camera::main(scene());
    if (!cam || !setPrefab) return;
    SceneObject &set = scene().Instantiate(setPrefab, transform().position(), Quaternion::identity, &transform());
    set.transform().SetLocalEulerAngles(Vector3::zero);
    shurikenSet = set;
    throwObjects.clear();
    for (RigidBody *body : set.GetComponentsInChildren<RigidBody>()) throwObjects.emplace_back(*body);

    const Ray ray = cam->ScreenPointToRay(finger.lastScreenPosition);
    const StuffObject *settings = mStuffObject.Get();
    transform().SetPosition(cam->transform().position() + (settings ? settings->camOffset : Vector3::zero));
    transform().SetRotation(Quaternion::LookRotation(ray.direction));

    for (const Ref<RigidBody> &ref : throwObjects) {
        RigidBody *body = ref.Get();
        if (!body) continue;
        Transform &t = body->transform();
        t.SetParent(&transform(), true);
        body->AddForce(t.forward() * force, ForceMode::VelocityChange);
        const float k = kSpinChoices[Random::Range(0, 4)];
        body->AddRelativeTorque(Vector3(0.0f, 0.0f, kSpin * k), ForceMode::Force);
    }
    scene().Destroy(set);
    if (AudioSource *source = audioSource.Get(); source && throwSound) source->PlayOneShot(throwSound);
}

void Shurikens::Describe(TypeInfo<Shurikens> &t) {
    t.Field("force", &Shurikens::force)
        .Field("setPrefab", &Shurikens::setPrefab)
        .Field("throwSound", &Shurikens::throwSound)
        .Field("throwObjects", &Shurikens::throwObjects)
        .Field("shurikenSet", &Shurikens::shurikenSet)
        .Field("mStuffObject", &Shurikens::mStuffObject)
        .Field("audioSource", &Shurikens::audioSource)
        .Message("OnTouchDownCall", &Shurikens::OnTouchDownCall)
        .Check([](const Shurikens &self, ValidateContext &ctx) {
            if (!self.setPrefab) ctx.Fault("setPrefab", "names no shuriken set to throw");
            else if (self.setPrefab.prototype()->GetComponentsInChildren<RigidBody>(true).empty())
                ctx.Fault("setPrefab", "\"" + self.setPrefab.name + "\" holds no RigidBody; nothing would fly");
            if (!self.throwSound) ctx.Fault("throwSound", "must be set");
        });
}

ARENA_DESCRIBED(Shurikens)

}  // namespace arena
