#pragma once

#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <string>

namespace arena {

class Animation;
class SceneObject;
class Timer;
class Transform;

/// One pose of a melee weapon: an anchor moved to where a swing lands, the weapon shown there and
/// the swing animation that hides it again (an "AnimationMessage" carrying `objName`).
struct MeleeObject {
    std::string objName;        // what the hiding "AnimationMessage" carries
    Ref<Transform> obj;         // the anchor, put at the point of impact
    Vector3 offsetPos;          // from the point of impact in the anchor's axes: z forward, x right, y up
    Ref<SceneObject> graphic;   // the visible weapon, shown while the pose swings
    Ref<Animation> anim;        // the swing, played from its clip at each swing
    Ref<Timer> trailTimer;      // optional; started at each swing, its events wired in the template

    static void Describe(TypeInfo<MeleeObject> &t);
};

}  // namespace arena
