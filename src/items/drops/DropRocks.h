#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class AudioSource;
class Image;
class MoveOnGround;
class StuffObject;
class Transform;

/// A rock drop on the item's child "DropRocks": a held finger hovers the next pooled set of rocks over the
/// ground under it, each rock wobbling out of step with the others; lifting the finger lets them fall onto
/// the item's child "DroppedRocks". The sets take turns, so earlier rocks can still lie on the ground
/// while the next set hovers. Rock holders are the object's direct children: each carries a DisableTimer
/// and its first child is the rock body (an Animation, a MeshCollider and a RigidBody).
class DropRocks : public Component {
public:
    std::vector<AnimationClipHandle> fluctuateAnimations;  // wobble clips, one drawn per rock per hover; at least one
    int sets = 3;                          // extra copies of the rock set; the pool holds sets + 1
    AudioClipHandle dropSound;             // played at each drop on the shared source
    Ref<MoveOnGround> moveOnGround;        // moves this object (so the hovering cluster) while hovering
    float waitTime = 1.0f;                 // s after a drop before the next one
    std::vector<std::vector<Ref<Transform>>> rocks;  // the pool: set k's rock holders
    std::vector<Vector3> initLocPos;       // set 0's holder local positions, as found: the cluster's slots
    int poolIdx = 0;                       // the set the next hover and drop use
    Ref<AudioSource> audioSource;          // the shared one
    bool drop_ready = true;
    bool isFluctuating = false;            // a set is hovering
    float currWaitTime = 0.0f;             // s waited since the last drop
    Ref<StuffObject> mStuffObject;
    Ref<Image> loadBar;                    // the shared item load bar

    void OnTouchDownCall(const Finger &finger);  // "OnTouchDownCall": starts (or reshuffles) a hover
    void OnTouchUpCall(const Finger &finger);    // "OnTouchUpCall": drops the hovering set

    /// Brings set `poolIdx` back under this object in a new arrangement, each rock wobbling and held still.
    void Fluctuate();
    /// Lets the hovering set fall, hands the turn to the next set and starts the wait.
    void Drop();
    /// Swaps each entry of set `poolIdx` with one drawn from anywhere in the set (not a uniform shuffle).
    void ShuffleRocksPos();

    void OnCreate() override;
    void Update() override;

    static void Describe(TypeInfo<DropRocks> &t);

private:
    /// The root's child of that name, or null.
    Transform *RootChild(const char *name) const;
};

}  // namespace arena
