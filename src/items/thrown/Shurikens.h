#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"

#include <vector>

namespace arena {

class AudioSource;
class RigidBody;
class SceneObject;
class StuffObject;

/// Throws a whole fanned-out set of shurikens at every touch-down, aimed through the finger: each body
/// of the set leaves along its own forward axis, spinning about it one way or the other.
class Shurikens : public Component {
public:
    static constexpr float kSpin = 9.0f;  // the spin torque's unit about a shuriken's forward axis

    float force = 1.0f;                    // m/s along each shuriken's forward axis
    Template setPrefab;
    AudioClipHandle throwSound;
    std::vector<Ref<RigidBody>> throwObjects;
    Ref<SceneObject> shurikenSet;
    Ref<StuffObject> mStuffObject;
    Ref<AudioSource> audioSource;

    void OnTouchDownCall(const Finger &finger);

    void OnCreate() override;

    static void Describe(TypeInfo<Shurikens> &t);
};

}  // namespace arena
