#include "items/thrown/C4Explosive.h"

#include "interaction/StuffObject.h"
#include "items/thrown/ThrowingAttach.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void C4Explosive::OnCreate() {
    mStuffObject = StuffObject::OfRoot(gameObject());
    if (SceneObject *shared = scene().FindWithTag("AudioSource")) audioSource = shared->GetComponent<AudioSource>();
    if (SceneObject *charge = C4Object.Get()) initRot = charge->transform().eulerAngles();
    if (SceneObject *panel = HUD.Get()) {
        if (SceneObject *holder = SceneWalk::FindByName(scene(), "StuffHUD")) panel->transform().SetParent(&holder->transform(), false);
        if (RectTransform *rect = panel->GetComponent<RectTransform>()) {
            rect->SetOffsetMin(Vector2::zero);
            rect->SetOffsetMax(Vector2::zero);
        }
        panel->transform().SetLocalScale(Vector3::one);
    }
    if (SceneObject *button = btnDetonator.Get())
        if (Button *press = button->GetComponent<Button>()) {
            Ref<C4Explosive> self(*this);
            press->onClick.AddListener([self]() {
                if (C4Explosive *c4 = self.Get()) c4->Detonate();
            });
        }
}

void C4Explosive::OnDestroy() {
    if (SceneObject *panel = HUD.Get(); panel && !panel->destroyPending()) scene().Destroy(*panel);
    // A charge stuck in something rides with that, not with the item: it goes with the item all the same,
    // or the dummy would wear a dead charge into the next stage.
    if (SceneObject *charge = C4Object.Get(); charge && !charge->destroyPending() && !charge->transform().IsChildOf(transform()))
        scene().Destroy(*charge);
}

bool C4Explosive::ChargeOut() const {
    const SceneObject *charge = C4Object.Get();
    return charge && !charge->destroyPending() && charge->activeSelf();
}

void C4Explosive::Update() {
    // The charge can go without a detonation: the arena took it back, or it was cleared away with
    // whatever it stuck to. The button must not stay up for a charge that is gone.
    SceneObject *button = btnDetonator.Get();
    if (button && button->activeSelf() && !ChargeOut()) button->SetActive(false);
}

void C4Explosive::OnTouchDownCall(const Finger &finger) {
    SceneObject *charge = C4Object.Get();
    if (!charge || charge->destroyPending() || charge->activeSelf()) return;
    Camera *cam = Camera::main(scene());
    if (!cam) return;
    if (SceneObject *button = btnDetonator.Get()) button->SetActive(true);
    const Ray ray = cam->ScreenPointToRay(finger.lastScreenPosition);
    Transform &t = charge->transform();
    // Where it stuck last time it went with what it stuck to; it is the item's again before it flies.
    if (t.parent() != &transform()) t.SetParent(&transform(), true);
    if (ThrowingAttach *stick = charge->GetComponent<ThrowingAttach>()) stick->isCollided = false;
    if (Collider *c = charge->GetComponent<Collider>()) c->SetEnabled(true);
    const StuffObject *settings = mStuffObject.Get();
    t.SetEulerAngles(initRot);
    t.SetPosition(cam->transform().position() + (settings ? settings->camOffset : Vector3::zero));
    charge->SetActive(true);
    if (RigidBody *body = charge->GetComponent<RigidBody>()) {
        body->isKinematic = false;
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
        body->AddForce(ray.direction * force, ForceMode::VelocityChange);
    }
    if (AudioSource *source = audioSource.Get(); source && throwSound) source->PlayOneShot(throwSound);
}

void C4Explosive::Detonate() {
    if (!ChargeOut()) return;
    SceneObject *charge = C4Object.Get();
    if (SceneObject *button = btnDetonator.Get()) button->SetActive(false);
    const Vector3 at = charge->transform().position();
    charge->SetActive(false);
    if (explosionPrefab) scene().Instantiate(explosionPrefab, at, Quaternion::identity);
}

void C4Explosive::DestroyStuffPersistent() {
    if (!ChargeOut()) scene().Destroy(gameObject());
}

void C4Explosive::OnCollisionMessage(const Collision &) {
    if (isCollided) return;
    isCollided = true;
    if (AudioSource *source = audioSource.Get(); source && hitSound) source->PlayOneShot(hitSound);
}

void C4Explosive::Describe(TypeInfo<C4Explosive> &t) {
    t.Field("force", &C4Explosive::force)
        .Field("C4Object", &C4Explosive::C4Object)
        .Field("explosionPrefab", &C4Explosive::explosionPrefab)
        .Field("HUD", &C4Explosive::HUD)
        .Field("btnDetonator", &C4Explosive::btnDetonator)
        .Field("hitSound", &C4Explosive::hitSound)
        .Field("throwSound", &C4Explosive::throwSound)
        .Field("mStuffObject", &C4Explosive::mStuffObject)
        .Field("audioSource", &C4Explosive::audioSource)
        .Field("initRot", &C4Explosive::initRot)
        .Field("isCollided", &C4Explosive::isCollided)
        .Message("OnTouchDownCall", &C4Explosive::OnTouchDownCall)
        .Message("DestroyStuffPersistent", &C4Explosive::DestroyStuffPersistent)
        .Message("CollisionMessage", &C4Explosive::OnCollisionMessage)
        .Method("Detonate", &C4Explosive::Detonate)
        .Check([](const C4Explosive &self, ValidateContext &ctx) {
            if (!self.C4Object) ctx.Fault("C4Object", "names no charge to throw");
            else if (!self.C4Object->GetComponent<RigidBody>()) ctx.Fault("C4Object", "the charge needs a RigidBody to be thrown");
            if (!self.explosionPrefab) ctx.Fault("explosionPrefab", "names no explosion; the detonator would do nothing");
            if (!self.throwSound) ctx.Fault("throwSound", "must be set");
        });
}

ARENA_DESCRIBED(C4Explosive)

}  // namespace arena
