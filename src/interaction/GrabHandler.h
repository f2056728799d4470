#pragma once

#include "platform/math/Plane.h"
#include "interaction/SoftJointLimitSpring.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class Animation;
class AudioSource;
class Button;
class ConfigurableJoint;
class GrabDummyCollider;
class LightningBolt;
class ParticleSystem;
class PuppetBehaviour;
class SceneObject;
class Toggle;
class Transform;

/// Grab mode, one per scene: while it is on, magic drains, item gestures stand still, the spell and
/// item menu buttons are off and the dummy's impact sensors are armed. A finger on the dummy seizes
/// that body part on a spring tether, drags it across a plane facing the camera with a lightning bolt
/// from the player's hand to it, and lifting the finger lets it fly on with the speed it has.
/// - The tether is the grab point's joint: past its linearLimit it pulls the grabbed point toward the
///   grab point with F = linearLimitSpring · stretch + linearLimitDamper · closing speed, before every
///   physics step. The pull is applied here as a force rather than by the joint's soft limit, which
///   gives no force at all for springs this soft on bodies this heavy (see ApplyTether).
class GrabHandler : public Component {
public:
    static GrabHandler *instance;  // the scene's grab controller, set when it starts if still empty

    static constexpr float kRayLength = 100.0f;       // units the grab ray reaches
    static constexpr float kZStep = 0.1f;             // units of depth per frame a depth key is held
    static constexpr float kFastSpringShare = 0.5f;   // of breakForce: the spring softens from there
    static constexpr float kDropZoneHeight = 0.02f;   // units above the ground
    static constexpr float kDropZoneSpin = 100.0f;    // degrees per second
    static constexpr float kReleaseArmSeconds = 1.0f; // s the sensors stay armed after a release

    Ref<SceneObject> grabPoint;           // carries the (kinematic) body and the joint that holds the part
    LayerMask layerMask;                  // what the grab ray tests
    float grabMagicTick = 0.15f;          // magic per second while grab mode is on
    float breakForce = 2000.0f;           // N of joint force at which the grab lets go
    float currentForce = 0.0f;            // N, the joint's force at the last drag
    float zMovement = 0.0f;               // units of extra depth along world z; 0 at every grab
    bool isGrabbed = false;               // a body part is held
    Plane objPlane;                       // the drag plane: faces the camera through the grabbed point
    Vector3 m0;                           // from the plane point under the finger to the grab point
    Ref<ConfigurableJoint> joint;         // the grab point's joint
    Ref<Transform> contactPoint;          // marker on the grabbed point; a particle system below it plays while held
    std::vector<Ref<GrabDummyCollider>> grabDummyColliders;  // the dummy's impact sensors
    Ref<Animation> wandBtnAnim;           // on the wand button
    Ref<ParticleSystem> wandBtnParticles; // around the wand button
    Ref<LightningBolt> spellThrowing;     // the bolt from the hand to the contact marker
    Vector3 spellCamOffset;               // from the camera to where the bolt starts (the player's hand)
    AudioClipHandle soundActivateWand, soundDectivateWand;
    Ref<Button> magicSpellsButton, stuffButton;  // the spell and item menu buttons
    Ref<PuppetBehaviour> otherPuppet;     // the held puppet's behaviour, while held
    Ref<SceneObject> dropZone;            // "DropZone": the ring shown under the dummy while held
    Ref<Transform> puppetModel;           // tagged "PuppetModel": the dummy's animated model
    SoftJointLimitSpring jointSpringNormal{1000.0f, 40.0f};  // the joint's limit spring under normal load
    SoftJointLimitSpring jointSpringFast{700.0f, 25.0f};     // softer, under high load
    bool grab_enabled = false;            // grab mode is on
    Ref<AudioSource> audioSource;         // the shared source, tagged "AudioSource"

    /// Turns grab mode on when it is off and off when it is on.
    void GrabOnOff();
    /// Turns grab mode off if it is on.
    void GrabOff();
    /// For a switch's value: turns grab mode on or off unless it already is.
    void SetGrabEnabled(bool on);

    /// Seizes the body part under screen point (x, y) px, if it is a muscle of a puppet.
    void OnTouchDown(Vector3 touchPos);
    /// Drags the held part toward screen point (x, y) px.
    void OnTouch(Vector3 touchPos);
    /// Lets go of the held part (and does the clean-up even when nothing is held).
    void ReleaseGrab();
    /// From the camera's near plane through screen point (x, y) px.
    Ray GetScreenRay(Vector3 touchPos) const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<GrabHandler> &t);

private:
    void SetMenuButtonsInteractable(bool interactable);
    void ArmSensors(bool armed);
    /// Switches the grab point's body and joint on (where it stands now) or off.
    void SetGrabPointLive(bool live);
    void ShowDropZone(bool shown);
    /// Under the held body (the model without one), turned a frame's worth when `spin`.
    void PlaceDropZone(bool spin);
    void PlayContactParticles(bool play);
    void PlayOnce(const AudioClipHandle &clip);
    /// Keeps the mode switch showing grab mode (and through it the game's mode).
    void SyncWandToggle();
    void ReadTouches();
    /// The contact marker rides on the held part and the bolt ends on it.
    void FollowHeldPart();
    bool HeldPartGone() const;
    /// One physics step of the tether's pull on the held part; the force goes to currentForce.
    void ApplyTether();

    Ref<Transform> m_heldPart;  // the body part the contact marker rides on
    Vector3 m_heldOffset;       // the grabbed point in the part's local space
    Vector3 m_lastTarget;       // the grab point at the last physics step, for its speed
};

}  // namespace arena
