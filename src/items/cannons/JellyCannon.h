#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class AudioSource;
class SceneObject;

/// A self-managed item that fires a whole block of jelly pieces per tap: `columns` × `rows` × `sheets`
/// pieces laid out on a jittered grid around the camera (plus `camOffset`) and pushed all in parallel
/// along the ray through the tap. The pieces come from `maxSets` complete blocks made when the cannon
/// is created and used in turn; a block whose turn comes again is taken back wherever its pieces lie.
/// The pieces' own impact rule does the damage and their hide timer puts them away.
class JellyCannon : public Component {
public:
    using JellySet = std::vector<Ref<SceneObject>>;

    float throwForce = 500.0f;            // N on each piece for one physics step, along the tap ray
    std::vector<Template> jellyPrefabs;   // at least one; each with a RigidBody, CollisionEffect, DisableTimer
    AudioClipHandle shootSound;
    int columns = 8;                      // along world x
    int rows = 4;                         // along world y
    int sheets = 3;                       // along world z
    int maxSets = 2;
    Vector3 camOffset;                    // world offset of the block's centre from the camera
    float offsetY = 0.5f;
    float offsetX = 0.5f;
    float offsetZ = 0.5f;
    float minRndOffset = -0.1f;           // jitter added to each spacing step, drawn inclusively
    float maxRndOffset = 0.1f;
    Vector3 initPoint;                    // the grid's corner of the last shot
    Ref<AudioSource> audioSource;         // the cannon's own
    std::vector<JellySet> jellySets;
    int currJellySet = 0;

    void OnTapCall(const Finger &finger);

    void OnCreate() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<JellyCannon> &t);

private:
    void Launch(SceneObject &piece, const Vector3 &at, const Vector3 &force);
};

}  // namespace arena
