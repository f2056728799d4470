#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/data/TypeInfo.h"
#include "support/TestScene.h"

#include <memory>
#include <string>
#include <vector>

namespace arena {

/// Hears "AnimationMessage" with its text argument, as the dummy's own handlers will, and keeps every call.
class AnimEventLog : public Component {
public:
    std::vector<std::string> args;
    std::vector<double> at;  // scene time of each call

    void OnAnimationMessage(const std::string &arg);
    int Count(const std::string &arg) const;

    static void Describe(TypeInfo<AnimEventLog> &t) {
        t.Message("AnimationMessage", &AnimEventLog::OnAnimationMessage);
    }
};

/// Hears "AnimationMessage" through a handler without an argument.
class AnimPing : public Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Describe(TypeInfo<AnimPing> &t) { t.Message("AnimationMessage", &AnimPing::Ping); }
};

/// The humanoid bone paths the dummy clips are made for, parents before children.
const std::vector<std::string> &HumanoidBones();

/// An object `name` with the humanoid skeleton below it (every bone at the origin, no rotation).
SceneObject &BuildHumanoid(TestScene &t, const std::string &name);

/// A clip turning each bone in `bones` about y from 0 degrees at time 0 to `degrees` at `length`.
std::shared_ptr<AnimationClip> YawClip(const std::string &name, float length, bool loop,
                                       const std::vector<std::string> &bones, float degrees);

/// A clip holding each listed bone at a fixed yaw (degrees about +y) for its whole length.
std::shared_ptr<AnimationClip> PoseClip(const std::string &name, float length, bool loop,
                                        const std::vector<std::pair<std::string, float>> &yaws);

/// The yaw (degrees about +y) of a bone whose rotation is about y only.
float YawOf(const SceneObject &root, const std::string &bone);

}  // namespace arena
