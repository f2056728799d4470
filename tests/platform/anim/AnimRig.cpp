/*
 * Builds a bare skeleton and simple yaw clips in code, so animation tests can work without asset
 * files. Bones are addressed everywhere by their path below the root, which is how a clip's keys,
 * the skeleton and the yaw reading meet. The event log keeps what a clip's events deliver and
 * when.
 */
#include "AnimRig.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/puppet/DummyMesh.h"

#include <cmath>

namespace arena {

void AnimEventLog::OnAnimationMessage(const std::string &arg) {
    args.push_back(arg);
    // Grows in step with args, so at[i] is the time of args[i].
    at.push_back(scene().time());
}

int AnimEventLog::Count(const std::string &arg) const {
    int n = 0;
    for (const std::string &a : args) n += a == arg;
    return n;
}

const std::vector<std::string> &HumanoidBones() {
    // The dummy's own skeleton, so the rig here and the shipped clips can never disagree on a path.
    static const std::vector<std::string> bones = [] {
        std::vector<std::string> out;
        for (int b = 0; b < DummyMesh::kBoneCount; ++b) out.emplace_back(DummyMesh::BonePath(b));
        return out;
    }();
    return bones;
}

SceneObject &BuildHumanoid(TestScene &t, const std::string &name) {
    SceneObject &root = t.Create(name);
    for (const std::string &path : HumanoidBones()) {
        const size_t slash = path.rfind('/');
        SceneObject *parent = &root;
        // "Hips/Spine" is created as "Spine" under the object found at "Hips". The lookup is used
        // unchecked, so a parent has to come earlier in the list than its children.
        if (slash != std::string::npos) parent = &root.transform().Find(path.substr(0, slash))->gameObject();
        t.Create(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
    }
    return root;
}

std::shared_ptr<AnimationClip> YawClip(const std::string &name, float length, bool loop,
                                       const std::vector<std::string> &bones, float degrees) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    for (const std::string &b : bones) {
        clip->AddRotationKey(b, 0.0f, Vector3(0.0f, 0.0f, 0.0f));
        // With 90 degrees the bone stands at 45 halfway through. Sampling takes the short arc, so
        // a turn beyond 180 would run the other way round.
        clip->AddRotationKey(b, length, Vector3(0.0f, degrees, 0.0f));
    }
    return clip;
}

std::shared_ptr<AnimationClip> PoseClip(const std::string &name, float length, bool loop,
                                        const std::vector<std::pair<std::string, float>> &yaws) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    for (const auto &[bone, yaw] : yaws) {
        clip->AddRotationKey(bone, 0.0f, Vector3(0.0f, yaw, 0.0f));
        // The same yaw at both ends leaves nothing to interpolate.
        clip->AddRotationKey(bone, length, Vector3(0.0f, yaw, 0.0f));
    }
    return clip;
}

float YawOf(const SceneObject &root, const std::string &bone) {
    const Transform *t = root.transform().Find(bone);
    const Vector3 f = t->localRotation() * Vector3::forward;
    // A yaw of 90 turns forward to (1, 0, 0), and atan2(1, 0) is 90 degrees. Results lie between
    // -180 and 180, so 270 reads as -90. The bone must exist below the root.
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

}  // namespace arena
