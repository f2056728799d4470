#include "interaction/GrabHandler.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "game/ModeToggle.h"
#include "game/POPUPMessagesManager.h"
#include "interaction/GrabDummyCollider.h"
#include "game/GameQueries.h"
#include "interaction/PlaneField.h"
#include "interaction/ReactionAbort.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/LightningBolt.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace arena {

// Set by the first handler to start and cleared when that one is destroyed. The hooks below read
// it on each call, so they answer false once it is gone.
GrabHandler *GrabHandler::instance = nullptr;

namespace {

// Plain functions for the two hooks: asked on every gesture and every hit, they never allocate.
bool GrabModeOn() { return GrabHandler::instance != nullptr && GrabHandler::instance->grab_enabled; }

Vector2 ScreenXY(const Vector3 &p) { return {p.x, p.y}; }

}  // namespace

// ---- switching ------------------------------------------------------------------------------------

void GrabHandler::GrabOnOff() {
    // grab_enabled is changed before the sensors and the wand toggle are brought in line, because
    // both calls at the end read it. The toggle may also call back into SetGrabEnabled, which must
    // already see the new state.
    GameManager *game = GameManager::instance;
    if (!grab_enabled) {
        SetMenuButtonsInteractable(false);
        if (game) game->regenerateMagic = false;
        grab_enabled = true;
        if (Animation *anim = wandBtnAnim.Get()) anim->Play();
        if (ParticleSystem *sparkles = wandBtnParticles.Get()) {
            sparkles->gameObject().SetActive(true);
            sparkles->Play();
        }
        PlayOnce(soundActivateWand);
        if (POPUPMessagesManager *popups = POPUPMessagesManager::instance)
            popups->ShowPopupMessage("GestureDragDummy", panel_type::in_game, Vector3::zero);
    } else {
        grab_enabled = false;
        SetMenuButtonsInteractable(true);
        if (game) game->regenerateMagic = true;
        // Drops whatever is held before the mode is fully off. The short countdown this gives the
        // sensors has no effect here, as ArmSensors(false) below disables them straight away; it
        // matters when a finger lifts while the mode stays on.
        ReleaseGrab();
        if (Animation *anim = wandBtnAnim.Get()) {
            // Stopping can leave the button in the middle of its movement, so its scale and
            // rotation are put back by hand.
            anim->Stop();
            anim->transform().SetLocalScale(Vector3::one);
            anim->transform().SetLocalRotation(Quaternion::identity);
        }
        if (ParticleSystem *sparkles = wandBtnParticles.Get()) {
            sparkles->Stop();
            sparkles->gameObject().SetActive(false);
        }
        PlayOnce(soundDectivateWand);
    }
    ArmSensors(grab_enabled);
    SyncWandToggle();
}

void GrabHandler::GrabOff() {
    // Can be called in either state: GrabOnOff is a toggle, so without the test this would switch
    // the mode on.
    if (grab_enabled) GrabOnOff();
}

void GrabHandler::SetGrabEnabled(bool on) {
    // Asking for the state already in force does nothing, which stops the exchange with the wand
    // toggle from going round in circles.
    if (on != grab_enabled) GrabOnOff();
}

// ---- grabbing -------------------------------------------------------------------------------------

Ray GrabHandler::GetScreenRay(Vector3 touchPos) const {
    // Builds the ray from the points under the finger on the near and far clip planes. Without a
    // camera it returns a fixed ray from the origin, a case OnTouchDown rules out before it calls
    // this.
    Camera *cam = Camera::main(scene());
    if (!cam) return Ray(Vector3::zero, Vector3::forward);
    const Vector3 nearPoint = cam->ScreenToWorldPoint({touchPos.x, touchPos.y, cam->nearClipPlane});
    const Vector3 farPoint = cam->ScreenToWorldPoint({touchPos.x, touchPos.y, cam->farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

void GrabHandler::OnTouchDown(Vector3 touchPos) {
    Camera *cam = Camera::main(scene());
    SceneObject *point = grabPoint.Get();
    if (!cam || !point) return;
    RaycastHit hit;
    if (!PhysicsWorld::Of(scene()).Raycast(GetScreenRay(touchPos), hit, kRayLength, layerMask) || !hit.collider) return;
    // The last drag may have ended on the fast spring, so each new one begins with the normal
    // values.
    ConfigurableJoint *pointJoint = point->GetComponent<ConfigurableJoint>();
    if (pointJoint) {
        pointJoint->linearLimitSpring = jointSpringNormal.spring;
        pointJoint->linearLimitDamper = jointSpringNormal.damper;
    }
    const MuscleHitRelay *muscle = hit.collider->gameObject().GetComponent<MuscleHitRelay>();
    // Only a muscle can be grabbed. Everything above this line leaves the grab state alone, so a
    // touch on something else starts nothing.
    if (!muscle) return;
    zMovement = 0.0f;

    point->transform().SetPosition(hit.point);
    // The held part is the rigid body's transform when there is one, as the collider struck may
    // sit on a child. The offset is kept in the part's own space, so the grabbed spot stays in
    // place on the part as it turns.
    Transform &part = hit.rigidbody ? hit.rigidbody->transform() : *hit.transform;
    m_heldPart = part;
    m_heldOffset = part.InverseTransformPoint(hit.point);
    if (Transform *marker = contactPoint.Get()) marker->SetPosition(hit.point);

    ReactionAbort::Abort(scene());

    // The joint may be missing; ApplyTether then pulls with no slack and the normal spring.
    joint = pointJoint;
    if (pointJoint) {
        pointJoint->connectedBody = hit.rigidbody;
        pointJoint->anchor = Vector3::zero;
    }
    // Comes after the point has been moved and the joint pointed at the body, so that physics
    // first sees them in their final places.
    SetGrabPointLive(true);
    if (Puppet *puppet = muscle->puppet.Get()) {
        for (PuppetBehaviour *behaviour : puppet->behaviours()) {
            otherPuppet = behaviour;
            behaviour->SetState(PuppetBehaviour::State::Unpinned);
            behaviour->canGetUp = false;
        }
    }
    isGrabbed = true;

    // Starting from the hit point makes the target's speed zero in the first physics step, instead
    // of a jump from wherever the last grab ended.
    m_lastTarget = hit.point;
    currentForce = 0.0f;
    // The finger moves in two dimensions, so the drag runs on a plane through the hit point that
    // faces the camera. Dragging keeps that depth, apart from zMovement.
    objPlane = Plane(cam->transform().forward() * -1.0f, hit.point);
    const Ray ray = cam->ScreenPointToRay(ScreenXY(touchPos));
    float enter = 0.0f;
    objPlane.Raycast(ray, enter);
    // The gap between the grab point and the place where the finger's ray meets the plane. OnTouch
    // adds it back, so an unmoved finger gives exactly the hit point and the part does not twitch
    // on the first move. Both must use ScreenPointToRay for this to hold.
    m0 = point->transform().position() - ray.GetPoint(enter);

    // Placed before it is shown, so the ring does not appear where the last grab left it.
    PlaceDropZone(false);
    ShowDropZone(true);
    if (LightningBolt *bolt = spellThrowing.Get()) bolt->Cast();
    // Puts the marker and both ends of the bolt in place before the contact particles begin.
    FollowHeldPart();
    PlayContactParticles(true);
    // An earlier release may have let the sensors run out while the mode stayed on, so each grab
    // arms them again.
    ArmSensors(grab_enabled);
}

void GrabHandler::OnTouch(Vector3 touchPos) {
    Camera *cam = Camera::main(scene());
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(ScreenXY(touchPos));
    float enter = 0.0f;
    // If the ray misses the plane, the grab point stays where it was. zMovement is added along the
    // world z axis, not along the view.
    if (objPlane.Raycast(ray, enter)) {
        if (SceneObject *point = grabPoint.Get())
            point->transform().SetPosition(ray.GetPoint(enter) + m0 + Vector3(0.0f, 0.0f, zMovement));
        FollowHeldPart();
    }
    // Near the breaking point the softer spring takes over: for 0.5 m of stretch it pulls with 700
    // × 0.5 = 350 N, where the normal one gives 500 N, damping aside. At breakForce the grab tears
    // loose. Both steps need the joint.
    if (ConfigurableJoint *held = joint.Get()) {
        // currentForce is the tether's pull at the last physics step.
        const SoftJointLimitSpring &spring = currentForce >= kFastSpringShare * breakForce ? jointSpringFast : jointSpringNormal;
        held->linearLimitSpring = spring.spring;
        held->linearLimitDamper = spring.damper;
        if (currentForce >= breakForce) ReleaseGrab();
    }
    PlaceDropZone(true);
}

// Also runs with nothing held, when a touch that missed the dummy ends or when the mode is
// switched off, so every reference is tested before use.
void GrabHandler::ReleaseGrab() {
    // Sensors stay armed for a while after the release, so that the impacts of a thrown dummy
    // still count before they disable themselves.
    for (const Ref<GrabDummyCollider> &ref : grabDummyColliders)
        if (GrabDummyCollider *sensor = ref.Get(); sensor && sensor->enabled()) sensor->DisableDelay(kReleaseArmSeconds);
    if (LightningBolt *bolt = spellThrowing.Get()) bolt->Stop();
    PlayContactParticles(false);
    // The body is let go before the joint and the point's own body are switched off.
    if (ConfigurableJoint *held = joint.Get()) held->connectedBody = nullptr;
    SetGrabPointLive(false);
    if (PuppetBehaviour *behaviour = otherPuppet.Get()) behaviour->canGetUp = true;
    // With this empty, PlaceDropZone goes back to following the animated model.
    otherPuppet = nullptr;
    isGrabbed = false;
    m_heldPart = nullptr;
    ShowDropZone(false);
}

// ---- frame ----------------------------------------------------------------------------------------

void GrabHandler::Start() {
    if (!instance) instance = this;
    if (instance == this) {
        GameQueries::SetGrabQuery(&GrabModeOn);
    }
    if (SceneObject *zone = scene().Find("DropZone")) dropZone = zone;
    if (SceneObject *model = scene().FindWithTag("PuppetModel")) puppetModel = &model->transform();
    if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
    jointSpringNormal = {1000.0f, 40.0f};
    jointSpringFast = {700.0f, 25.0f};
}

void GrabHandler::Update() {
    if (!grab_enabled) return;
    if (GameManager *game = GameManager::instance) {
        // The drain follows frame time: a grabMagicTick of 2 costs 2 magic per second. It is
        // charged while the mode is on, whether or not anything is held.
        game->SetMagic(game->Magic() - Time::deltaTime * grabMagicTick);
        if (game->Magic() <= 0.0f) {
            // Out of magic, the mode switches itself off, releasing any grab, and returns so that
            // this frame's touch cannot start a new one.
            GrabOnOff();
            return;
        }
    }
    // Shifts the held point in depth. The change shows at the next OnTouch and goes back to 0 with
    // the next grab.
    if (Input::GetKey(KeyCode::Z)) zMovement += kZStep;
    if (Input::GetKey(KeyCode::X)) zMovement -= kZStep;
    // A part destroyed under the finger (swept, cut off) ends the grab, not the next touch.
    if (isGrabbed && HeldPartGone()) ReleaseGrab();
    ReadTouches();
}

void GrabHandler::FixedUpdate() {
    // The pull belongs in the physics step: it is applied as a force once per step, and
    // ApplyTether divides the target's movement by that fixed step to get its speed.
    if (isGrabbed) ApplyTether();
}

void GrabHandler::LateUpdate() {
    if (!isGrabbed) return;
    FollowHeldPart();
    // The body swings on under a still finger; the ring stays under it (it turns only with the drag).
    PlaceDropZone(false);
}

void GrabHandler::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    GameQueries::SetGrabQuery(nullptr);
}

void GrabHandler::ReadTouches() {
    // Raw touches rather than gestures: the grab must see a finger move every frame it moves. The
    // mouse is finger 0 among them. Two fingers or more are no grab at all.
    if (Input::touchCount() != 1) return;
    const Touch touch = Input::GetTouch(0);
    const Vector3 at(touch.position.x, touch.position.y, 0.0f);
    switch (touch.phase) {
        case TouchPhase::Began: OnTouchDown(at); break;
        case TouchPhase::Moved: OnTouch(at); break;
        case TouchPhase::Ended: ReleaseGrab(); break;
        // A finger at rest needs no call, as FixedUpdate keeps pulling toward the last target and
        // LateUpdate keeps the marker on the part.
        case TouchPhase::Stationary:
        case TouchPhase::Canceled: break;
    }
}

// ---- pieces ---------------------------------------------------------------------------------------

void GrabHandler::SetMenuButtonsInteractable(bool interactable) {
    if (Button *spells = magicSpellsButton.Get()) spells->interactable = interactable;
    if (Button *items = stuffButton.Get()) items->interactable = interactable;
}

void GrabHandler::ArmSensors(bool armed) {
    for (const Ref<GrabDummyCollider> &ref : grabDummyColliders)
        if (GrabDummyCollider *sensor = ref.Get()) {
            // Enabling restarts the countdown; one already armed is renewed the same way.
            if (armed && sensor->enabled()) sensor->DisableDelay(GrabDummyCollider::kArmedSeconds);
            sensor->SetEnabled(armed);
        }
}

void GrabHandler::SetGrabPointLive(bool live) {
    // Idle, the grab point takes no part in physics. Its body is made afresh where the grab starts:
    // a kinematic body moved there would carry the jump as its speed into the joint's first step.
    SceneObject *point = grabPoint.Get();
    if (!point) return;
    if (RigidBody *body = point->GetComponent<RigidBody>()) body->SetEnabled(live);
    if (ConfigurableJoint *hold = point->GetComponent<ConfigurableJoint>()) hold->SetEnabled(live);
}

void GrabHandler::ShowDropZone(bool shown) {
    SceneObject *zone = dropZone.Get();
    if (!zone) return;
    // Switches the renderers and leaves the objects' active state alone; the argument includes
    // renderers on inactive children.
    for (MeshRenderer *r : zone->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(shown);
}

void GrabHandler::PlaceDropZone(bool spin) {
    SceneObject *zone = dropZone.Get();
    const Transform *model = puppetModel.Get();
    if (!zone || !model) return;
    Transform &t = zone->transform();
    Vector3 at = model->position();
    // The animated model stays where the dummy stood while its limp body is carried off: the ring
    // goes under the body, where it will come down.
    if (const PuppetBehaviour *held = otherPuppet.Get()) {
        // Uses the behaviour's own puppet reference if set, else the nearest puppet found from its
        // object upward.
        const Puppet *body = held->puppet ? held->puppet.Get() : held->gameObject().GetComponentInParent<Puppet>();
        if (body && body->muscleCount() > 0)
            if (const RigidBody *hips = body->muscles[0].rigidbody.Get()) at = hips->worldCenterOfMass();
    }
    // Only x and z follow the body; the height is fixed, so the ring stays level while the dummy
    // is lifted. A body at (2, 3, 5) puts it at (2, kDropZoneHeight, 5).
    t.SetPosition({at.x, kDropZoneHeight, at.z});
    // The turn is about the ring's forward axis in world space, so it is multiplied in front of
    // the present rotation.
    if (spin) t.SetRotation(Quaternion::AngleAxis(kDropZoneSpin * Time::deltaTime, t.forward()) * t.rotation());
}

void GrabHandler::PlayContactParticles(bool play) {
    Transform *marker = contactPoint.Get();
    if (!marker) return;
    ParticleSystem *sparks = marker->gameObject().GetComponentInChildren<ParticleSystem>(true);
    if (!sparks) return;
    if (play) sparks->Play();
    else sparks->Stop();
}

void GrabHandler::PlayOnce(const AudioClipHandle &clip) {
    if (!clip) return;
    if (AudioSource *source = audioSource.Get()) source->PlayOneShot(clip);
}

void GrabHandler::SyncWandToggle() {
    // Needed when the mode changes by another route than the switch, such as magic running out,
    // which would leave the switch showing the old state.
    for (ModeToggle *mode : scene().FindObjectsOfType<ModeToggle>()) {
        if (mode->mode != static_cast<int>(modes::grab)) continue;
        // The switch's own change comes back through SetGrabEnabled, which then has nothing to do.
        if (Toggle *toggle = mode->gameObject().GetComponent<Toggle>(); toggle && toggle->isOn() != grab_enabled)
            toggle->SetIsOn(grab_enabled);
    }
}

void GrabHandler::FollowHeldPart() {
    // The marker rides on the part instead of becoming its child: a part destroyed while held would
    // take the marker and its particles along.
    const Transform *part = m_heldPart.Get();
    Transform *marker = contactPoint.Get();
    if (part && marker) marker->SetPosition(part->TransformPoint(m_heldOffset));
    LightningBolt *bolt = spellThrowing.Get();
    Camera *cam = Camera::main(scene());
    if (!bolt || !cam || !marker) return;
    // The offset is added in world axes, so it does not turn with the camera.
    if (SceneObject *start = bolt->startObject.Get()) start->transform().SetPosition(cam->transform().position() + spellCamOffset);
    bolt->SetEndPoint(marker->position());
}

void GrabHandler::ApplyTether() {
    // The joint's soft linear limit would be the natural tether, but the solver only takes a soft
    // limit whose give is small against the body's mass (spring·0.02² + damper·0.02 above the mass):
    // 1000 N/m on an 18 kg spine makes no force at all. So the same spring and damper pull here.
    const SceneObject *point = grabPoint.Get();
    RigidBody *body = m_heldPart ? m_heldPart->gameObject().GetComponent<RigidBody>() : nullptr;
    if (!point || !body || HeldPartGone()) return;
    const ConfigurableJoint *tether = joint.Get();
    // Slack is the distance the part may lag behind before the tether pulls at all.
    const float slack = tether ? tether->linearLimit : 0.0f;
    const float spring = tether ? tether->linearLimitSpring : jointSpringNormal.spring;
    const float damper = tether ? tether->linearLimitDamper : jointSpringNormal.damper;
    const Vector3 target = point->transform().position();
    // The point is moved by hand, so its speed is worked out from how far it went since the last
    // physics step.
    const Vector3 targetVelocity = (target - m_lastTarget) / Scene::kFixedStep;
    m_lastTarget = target;
    const Vector3 held = m_heldPart->TransformPoint(m_heldOffset);
    const Vector3 toTarget = target - held;
    const float distance = toTarget.magnitude();
    // Inside the slack there is no pull, and currentForce must say so or OnTouch would act on an
    // old value. The second test keeps the division below away from a zero length.
    if (distance <= slack || distance < 1e-6f) {
        currentForce = 0.0f;
        return;
    }
    const Vector3 along = toTarget / distance;
    // Positive when the target is drawing away from the part, negative when the part is catching
    // up. With no slack, a spring of 1000 and a damper of 40, a gap of 0.2 m widening at 1 m/s
    // gives 200 + 40 = 240 N. Closing at 6 m/s gives 200 - 240 = -40, which becomes 0.
    const float closing = Vector3::Dot(targetVelocity - body->GetPointVelocity(held), along);
    // A limit pulls and never pushes: a part flying toward the finger is not braked.
    const float pull = std::max(0.0f, spring * (distance - slack) + damper * closing);
    currentForce = pull;
    // Applied at the grabbed spot and not at the centre of mass, so a part held by its end also
    // swings round.
    body->AddForceAtPosition(along * pull, held, ForceMode::Force);
}

bool GrabHandler::HeldPartGone() const {
    const Transform *part = m_heldPart.Get();
    // An object waiting to be destroyed can still be reached through its reference, so the pending
    // flag is tested as well as null.
    if (!part || part->gameObject().destroyPending()) return true;
    const ConfigurableJoint *held = joint.Get();
    // Without a joint the part alone decides; with one, the connected body must still be there
    // too.
    if (!held) return false;
    const RigidBody *body = held->connectedBody.Get();
    return !body || body->gameObject().destroyPending();
}

void GrabHandler::Describe(TypeInfo<GrabHandler> &t) {
    t.Field("grabPoint", &GrabHandler::grabPoint)
        .Field("layerMask", &GrabHandler::layerMask)
        .Field("grabMagicTick", &GrabHandler::grabMagicTick)
        .Field("breakForce", &GrabHandler::breakForce)
        .Field("currentForce", &GrabHandler::currentForce)
        .Field("zMovement", &GrabHandler::zMovement)
        .Field("isGrabbed", &GrabHandler::isGrabbed)
        .Field("objPlane", &GrabHandler::objPlane)
        .Field("m0", &GrabHandler::m0)
        .Field("joint", &GrabHandler::joint)
        .Field("contactPoint", &GrabHandler::contactPoint)
        .Field("grabDummyColliders", &GrabHandler::grabDummyColliders)
        .Field("wandBtnAnim", &GrabHandler::wandBtnAnim)
        .Field("wandBtnParticles", &GrabHandler::wandBtnParticles)
        .Field("spellThrowing", &GrabHandler::spellThrowing)
        .Field("spellCamOffset", &GrabHandler::spellCamOffset)
        .Field("soundActivateWand", &GrabHandler::soundActivateWand)
        .Field("soundDectivateWand", &GrabHandler::soundDectivateWand)
        .Field("magicSpellsButton", &GrabHandler::magicSpellsButton)
        .Field("stuffButton", &GrabHandler::stuffButton)
        .Field("otherPuppet", &GrabHandler::otherPuppet)
        .Field("dropZone", &GrabHandler::dropZone)
        .Field("puppetModel", &GrabHandler::puppetModel)
        .Field("jointSpringNormal", &GrabHandler::jointSpringNormal)
        .Field("jointSpringFast", &GrabHandler::jointSpringFast)
        .Field("grab_enabled", &GrabHandler::grab_enabled)
        .Field("audioSource", &GrabHandler::audioSource)
        .Method("GrabOnOff", &GrabHandler::GrabOnOff)
        .Method("GrabOff", &GrabHandler::GrabOff)
        .Method("SetGrabEnabled", &GrabHandler::SetGrabEnabled)
        .Method("OnTouchDown", &GrabHandler::OnTouchDown)
        .Method("OnTouch", &GrabHandler::OnTouch)
        .Method("ReleaseGrab", &GrabHandler::ReleaseGrab)
        .Check([](const GrabHandler &self, ValidateContext &ctx) {
            const SceneObject *point = self.grabPoint.Get();
            if (!point) {
                ctx.Fault("grabPoint", "the grab needs a grab point: an object with a kinematic RigidBody and a ConfigurableJoint");
            } else {
                const RigidBody *body = point->GetComponent<RigidBody>();
                if (!point->GetComponent<ConfigurableJoint>())
                    ctx.Fault("grabPoint", "\"" + point->name + "\" needs the ConfigurableJoint that holds the grabbed part");
                if (!body || !body->isKinematic)
                    ctx.Fault("grabPoint", "\"" + point->name + "\" needs a kinematic RigidBody: the finger moves it, not physics");
            }
            // An empty mask would let the grab ray hit nothing, and the mode would drain magic
            // with no way to grab.
            if (self.layerMask.value == 0) ctx.Fault("layerMask", "the grab ray tests no layer; give it the dummy's body layer (8)");
            if (!(self.grabMagicTick >= 0.0f)) ctx.Fault("grabMagicTick", "magic drained per second is 0 or more");
            // At 0, even a slack tether with no pull would meet the test in OnTouch and drop the
            // dummy on the first move.
            if (!(self.breakForce > 0.0f)) ctx.Fault("breakForce", "the force that tears the grab loose must be above 0");
            // The bolt itself is optional; its start object is required only when a bolt is named.
            if (const LightningBolt *bolt = self.spellThrowing.Get(); bolt && !bolt->startObject)
                ctx.Fault("spellThrowing", "the bolt needs a startObject the grab moves to the player's hand");
            for (size_t i = 0; i < self.grabDummyColliders.size(); ++i)
                if (!self.grabDummyColliders[i])
                    ctx.Fault("grabDummyColliders[" + std::to_string(i) + "]", "names no GrabDummyCollider");
        });
}

ARENA_DESCRIBED(GrabHandler)

}  // namespace arena
