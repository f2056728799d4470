#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

namespace arena {

class AudioSource;
class RigidBody;
class StripRenderer;
class StuffHandler;
class Transform;

/// A ball on an elastic: the item follows the finger on the item plane and the ball trails it on its
/// own physics, held by an elastic rope that pulls only when stretched past its rest length. Dragging
/// the grip away stretches the rope and it flings the ball after it, so a quick pull past the dummy
/// whips the ball into it. The rope is drawn each frame as a strip from the grip to the ball, thinner
/// the more it stretches and sagging when slack; the tail's bones follow the ball as well.
class ElasticBall : public Component {
public:
    static constexpr float kWaitAside = 1.2f;  // m to the side of the view's middle where it waits
    static constexpr int kRopePoints = 10;     // points along the drawn rope

    Ref<Transform> ball;
    Ref<Transform> tail;
    Ref<Transform> rootBone;
    Ref<Transform> endBone;
    Ref<StuffHandler> mStuffHandler;
    Vector3 initBallLocPos;  // carried by the template

    float restLength = 0.35f;   // m of rope that pulls nothing
    float stiffness = 80.0f;    // N per m of stretch
    float damping = 5.0f;       // N·s/m against the stretch changing
    float swingDamping = 1.0f;  // N·s/m against the ball's swing across the rope while taut
    float maxLength = 1.4f;     // m the rope stretches at most
    float nearer = 0.0f;        // m from the item plane towards the camera, along the finger's ray
    Ref<StripRenderer> rope;    // the drawn rope; its points are written every frame
    float ropeWidth = 0.035f;   // m across when slack
    float sag = 0.12f;          // m the middle of a slack rope hangs down
    AudioClipHandle stretchSound;  // when the rope is pulled past twangAt × restLength
    float twangAt = 2.0f;
    Ref<AudioSource> audioSource;  // the item's own
    bool stretched = false;        // the twang has sounded for this stretch

    void OnTouchCall(const Finger &finger);

    void OnCreate() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    static void Describe(TypeInfo<ElasticBall> &t);

private:
    void DrawRope(const Vector3 &from, const Vector3 &to);

    Ref<RigidBody> m_ballBody;
};

}  // namespace arena
