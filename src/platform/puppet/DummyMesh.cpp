#include "platform/puppet/DummyMesh.h"

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/puppet/SkinBuilder.h"

#include <cmath>
#include <vector>

namespace arena {

DummyMesh::Joints DummyMesh::JointsFrom(const std::function<Vector3(int bone)> &at) {
    Joints j;
    j.hips = at(kHips);
    j.spine = at(kSpine);
    j.chest = at(kChest);
    j.head = at(kHead);
    const int arm[2] = {kArmL, kArmR}, armLow[2] = {kArmLowL, kArmLowR}, hand[2] = {kHandL, kHandR},
              leg[2] = {kLegL, kLegR}, legLow[2] = {kLegLowL, kLegLowR}, foot[2] = {kFootL, kFootR};
    for (int s = 0; s < 2; ++s) {
        j.shoulder[s] = at(arm[s]);
        j.elbow[s] = at(armLow[s]);
        j.wrist[s] = at(hand[s]);
        j.hip[s] = at(leg[s]);
        j.knee[s] = at(legLow[s]);
        j.ankle[s] = at(foot[s]);
    }
    return j;
}

std::string_view DummyMesh::BonePath(int bone) {
    // Entries stand in Bone order, so a new bone needs its path at the same position; one left out
    // at the end would compile and yield an empty path. An index out of range also gives an empty
    // view.
    static constexpr std::string_view kPaths[kBoneCount] = {
        "Hips",
        "Hips/Spine",
        "Hips/Spine/Chest",
        "Hips/Spine/Chest/Head",
        "Hips/Spine/Chest/ArmL",
        "Hips/Spine/Chest/ArmL/ArmLowL",
        "Hips/Spine/Chest/ArmL/ArmLowL/HandL",
        "Hips/Spine/Chest/ArmR",
        "Hips/Spine/Chest/ArmR/ArmLowR",
        "Hips/Spine/Chest/ArmR/ArmLowR/HandR",
        "Hips/LegL",
        "Hips/LegL/LegLowL",
        "Hips/LegL/LegLowL/FootL",
        "Hips/LegR",
        "Hips/LegR/LegLowR",
        "Hips/LegR/LegLowR/FootR",
    };
    return bone >= 0 && bone < kBoneCount ? kPaths[bone] : std::string_view{};
}

Mesh DummyMesh::Build(const Joints &j, Layout *layout) {
    using namespace skin;
    Mesh mesh;
    mesh.name = "dummy";
    SkinBuilder b(mesh);
    const DummyShapes shape(j);

    using P = Part;
    auto grid = [&](Part part) {
        const std::uint32_t first = b.Grid(shape[part]);
        if (layout) (*layout)[static_cast<size_t>(part)] = first;
    };
    for (Part part : {P::Pelvis, P::Belly, P::Chest, P::Neck, P::Head}) grid(part);
    const Vector3 headCentre = shape.headCentre;
    const float headRadius = shape.headRadius;
    auto onHead = [&](float yawDegrees, float pitchDegrees, float lift) {
        const Quaternion q = Quaternion::Euler(-pitchDegrees, yawDegrees, 0.0f);
        return headCentre + q * Vector3::forward * (headRadius + lift);
    };
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const Vector3 eye = onHead(20.0f * s, 12.0f, -0.004f);
        b.Grid(Ellipsoid(eye, {0.016f, 0.022f, 0.012f}, Quaternion::LookRotation(eye - headCentre), 6, 10,
                         [](const Vector3 &, const Vector3 &, Color &c, Weighting &w) {
                             c = kInk;
                             w = {kHead, kHead, 0.0f};
                         }));
        // The classic quartered marks on both temples.
        const Vector3 temple = headCentre + Vector3(s * (headRadius + 0.002f), 0.015f, -0.01f);
        b.Target(temple, temple - headCentre, 0.045f, kHead);
    }
    std::vector<Vector3> smile;
    for (int k = 0; k <= 12; ++k) {
        const float x = -1.0f + k / 6.0f;
        smile.push_back(onHead(32.0f * x, -22.0f + 9.0f * x * x, 0.001f));
    }
    b.Stroke(smile, 0.0065f, kInk, kHead);
    // A mark on the chest, as crash-test dummies wear for the cameras.
    const float markLift = 0.03f, chestDepth = shape.chestDepth, chestHeight = shape.chestHeight;
    const Vector3 chestFront =
        shape.chestCentre + Vector3(0.0f, markLift, chestDepth * std::sqrt(1.0f - (markLift / chestHeight) * (markLift / chestHeight)) + 0.003f);
    b.Target(chestFront, Vector3::forward, 0.05f, kChest);

    for (int side = 0; side < 2; ++side)
        for (Part part : {P::UpperArmL, P::ForearmL, P::HandL, P::ThighL, P::ShinL, P::ShoeL}) grid(DummyShapes::OnSide(part, side));
    return mesh;
}

}  // namespace arena
