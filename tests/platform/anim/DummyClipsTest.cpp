// The dummy's clips in data/anim: they load, fit the humanoid skeleton, and move the way a person does.
#include "platform/anim/ClipLibrary.h"

#include "AnimRig.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {
namespace {

// Loads the dummy's clips through ClipLibrary and samples their bone tracks, so a change to the
// animation data that breaks length, looping, bone names or human movement fails a test. Load
// turns load faults into test failures, TrackOf picks a bone's track by its path, and Swing
// reduces a sampled rotation to one angle that the movement tests compare. A parameterised suite
// checks the same facts on three clips; the tests after it look at the walk, the joints and the
// throw.
const std::filesystem::path kData = std::filesystem::path(ARENA_SOURCE_DIR) / "data";

// Faults only mark the test as failed; the handle comes back either way, so callers assert on it
// before they dereference it.
AnimationClipHandle Load(const std::string &name) {
    LoadFaults faults;
    AnimationClipHandle clip = ClipLibrary::Load(kData, name, faults);
    for (const LoadFault &f : faults) ADD_FAILURE() << f.ToString();
    return clip;
}

/// How far a limb hanging along -y has swung forward (+z) under this rotation, in degrees.
float Swing(const BoneTrack &track, float t) {
    Quaternion q;
    track.SampleRotation(t, q);
    const Vector3 d = q * Vector3::down;
    // Negating y makes a hanging limb read zero: d = (0, -1, 0) gives atan2(0, 1) = 0, and d = (0,
    // -0.906, 0.423) gives about 25. Sideways movement in x is ignored.
    return std::atan2(d.z, -d.y) * Mathf::Rad2Deg;
}

const BoneTrack &TrackOf(const AnimationClip &clip, const std::string &path) {
    const BoneTrack *t = clip.FindTrack(path);
    if (!t) {
        ADD_FAILURE() << clip.name() << " has no track for " << path;
        static const BoneTrack none{"", {{0.0f, Quaternion::identity}}, {}};
        return none;
    }
    return *t;
}

TEST(DummyClips, EveryClipFileInTheDataFolderIsSound) {
    for (const LoadFault &f : ClipLibrary::ValidateAll(kData)) ADD_FAILURE() << f.ToString();
}

struct ClipFacts {
    const char *name;
    float length;
    bool loop;
};

// GoogleTest finds this by argument-dependent lookup and prints a parameter as its clip name, not
// as raw bytes.
void PrintTo(const ClipFacts &c, std::ostream *os) { *os << c.name; }

class DummyClip : public ::testing::TestWithParam<ClipFacts> {};

TEST_P(DummyClip, HasItsLengthAndLoopAndAnimatesOnlyHumanoidBones) {
    AnimationClipHandle clip = Load(GetParam().name);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), GetParam().length);
    EXPECT_EQ(clip->loop(), GetParam().loop);
    EXPECT_FALSE(clip->tracks().empty());
    TestScene t;
    SceneObject &dummy = BuildHumanoid(t, "Dummy");
    EXPECT_TRUE(clip->MissingBones(dummy.transform()).empty());
}

TEST_P(DummyClip, EndsWhereItStartsSoItLoopsOrBlendsBackWithoutAJump) {
    AnimationClipHandle clip = Load(GetParam().name);
    ASSERT_TRUE(clip);
    for (const BoneTrack &track : clip->tracks()) {
        Quaternion first, last;
        track.SampleRotation(0.0f, first);
        track.SampleRotation(clip->length(), last);
        EXPECT_LT(Quaternion::Angle(first, last), 0.5f) << GetParam().name << " " << track.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DummyClip,
                         ::testing::Values(ClipFacts{"dummy/idle", 2.0f, true}, ClipFacts{"dummy/walk", 1.0f, true},
                                           ClipFacts{"dummy/throw", 1.2f, false}));

TEST(DummyClips, WalkSwingsTheLegsTwentyFiveDegreesInTurnWithTheArmsAgainstThem) {
    AnimationClipHandle walk = Load("dummy/walk");
    ASSERT_TRUE(walk);
    const BoneTrack &legL = TrackOf(*walk, "Hips/LegL");
    const BoneTrack &legR = TrackOf(*walk, "Hips/LegR");
    const BoneTrack &armL = TrackOf(*walk, "Hips/Spine/Chest/ArmL");
    const BoneTrack &armR = TrackOf(*walk, "Hips/Spine/Chest/ArmR");
    // Each starts at the far end of the other's range, so the first sample inside ±90 degrees
    // replaces both.
    float most = -90.0f, least = 90.0f;
    for (int i = 0; i <= 100; ++i) {
        const float t = walk->length() * static_cast<float>(i) / 100.0f;
        const float l = Swing(legL, t), r = Swing(legR, t);
        most = std::max(most, l);
        least = std::min(least, l);
        // Near the crossing both swings are close to zero and a tiny offset could flip a sign, so
        // the sides are compared only once the left leg is well out. With l = 20 and r = -18 the
        // product is -360: opposite sides.
        if (std::fabs(l) > 10.0f) {
            EXPECT_LT(l * r, 0.0f) << "legs on the same side at " << t;
            EXPECT_LT(l * Swing(armL, t), 0.0f) << "left arm with the left leg at " << t;
            EXPECT_GT(l * Swing(armR, t), 0.0f) << "right arm against the left leg at " << t;
        }
    }
    EXPECT_NEAR(most, 25.0f, 2.0f);
    EXPECT_NEAR(least, -25.0f, 2.0f);
}

TEST(DummyClips, KneesAndElbowsOnlyBendTheWayTheyCan) {
    struct Joint {
        const char *clip;
        const char *path;
        float direction;  // +1: the lower part folds back (knees), -1: forward (elbows)
        float most;       // the deepest bend the clip reaches at least, degrees
    };
    // A row whose last number is 0 tests the direction alone, because deepest starts at 0 and
    // passes at once.
    const Joint joints[] = {
        {"dummy/walk", "Hips/LegL/LegLowL", 1.0f, 40.0f},
        {"dummy/walk", "Hips/LegR/LegLowR", 1.0f, 40.0f},
        {"dummy/walk", "Hips/Spine/Chest/ArmL/ArmLowL", -1.0f, 20.0f},
        {"dummy/idle", "Hips/LegL/LegLowL", 1.0f, 0.0f},
        {"dummy/throw", "Hips/Spine/Chest/ArmR/ArmLowR", -1.0f, 60.0f},
    };
    for (const Joint &j : joints) {
        AnimationClipHandle clip = Load(j.clip);
        ASSERT_TRUE(clip);
        const BoneTrack &track = TrackOf(*clip, j.path);
        float deepest = 0.0f;
        for (int i = 0; i <= 120; ++i) {
            const float t = clip->length() * static_cast<float>(i) / 120.0f;
            // Swing is positive forward. A knee folded back reads -40, and -(-40) * 1 = 40; an
            // elbow bent forward reads 60, and -60 * -1 = 60. A proper bend is therefore positive
            // for both kinds of joint.
            const float bend = -Swing(track, t) * j.direction;
            EXPECT_GT(bend, -1.0f) << j.clip << " " << j.path << " bends the wrong way at " << t;
            deepest = std::max(deepest, bend);
        }
        EXPECT_GE(deepest, j.most) << j.clip << " " << j.path;
    }
}

TEST(DummyClips, ThrowReleasesAtHalfASecondWithTheRightArmRaised) {
    AnimationClipHandle clip = Load("dummy/throw");
    ASSERT_TRUE(clip);
    // Fatal on a mismatch, because the next line indexes the first event.
    ASSERT_EQ(clip->events().size(), 1u);
    const AnimationEvent &e = clip->events()[0];
    EXPECT_FLOAT_EQ(e.time, 0.5f);
    EXPECT_EQ(e.method, "AnimationMessage");
    EXPECT_EQ(e.arg, "throw");
    const BoneTrack &arm = TrackOf(*clip, "Hips/Spine/Chest/ArmR");
    // Overhand: the upper arm points above the shoulder from the wind-up through the release.
    for (float t : {0.3f, 0.4f, 0.5f}) {
        Quaternion q;
        arm.SampleRotation(t, q);
        // The rotated vector has length one, so y above 0.5 means the arm points more than 30
        // degrees above the horizontal.
        EXPECT_GT((q * Vector3::down).y, 0.5f) << "at " << t;
    }
    Quaternion rest;
    arm.SampleRotation(0.0f, rest);
    // At the start the arm hangs within about 26 degrees of straight down, so the raised pose
    // belongs to the throw and not to the rest pose.
    EXPECT_LT((rest * Vector3::down).y, -0.9f);
}

}  // namespace
}  // namespace arena
