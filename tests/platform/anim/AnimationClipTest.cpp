// Clip files: what a track gives between and at its keys, and where faults in a file point.
#include "platform/anim/AnimationClip.h"
#include "platform/data/JsonDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace arena {
namespace {

// Text that is not valid JSON fails the test here, while mistakes in the clip's content come back
// through faults with a null clip. The file name is only a label that the faults carry; nothing is
// read from disk.
std::shared_ptr<AnimationClip> Parse(const std::string &text, LoadFaults &faults) {
    JsonDocument doc;
    std::string error;
    TextPosition at;
    EXPECT_TRUE(doc.Parse(text, error, at)) << error;
    return AnimationClip::FromJson(doc, "test/clip", "data/anim/test/clip.json", faults);
}

::testing::AssertionResult SameRotation(const Quaternion &a, const Quaternion &b) {
    const float angle = Quaternion::Angle(a, b);
    // Judged by the angle between the two rotations, with 0.05 degrees left for rounding.
    if (angle < 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is " << angle << " degrees from " << b;
}

// The two channels have different key times: at 1 s there is a rotation key but no position key.
// Each channel therefore has to find its own neighbouring keys.
const char *kTurn = R"({
  "length": 2, "loop": false,
  "tracks": {
    "Hips/Spine": { "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]], [2, [90, 90, 0]]],
                    "position": [[0, [0, 1, 0]], [2, [0, 3, 4]]] }
  }
})";

struct RotationCase {
    float t;
    Vector3 euler;  // expected, worked out from the keys
};

void PrintTo(const RotationCase &c, std::ostream *os) { *os << "t=" << c.t; }

class ClipRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(ClipRotation, IsTheKeyAtKeyTimesAndTheSlerpBetween) {
    LoadFaults faults;
    auto clip = Parse(kTurn, faults);
    // The message is only built when the clip is null, so it relies on a failed parse having
    // reported at least one fault.
    ASSERT_TRUE(clip) << faults.front().ToString();
    const BoneTrack *track = clip->FindTrack("Hips/Spine");
    ASSERT_NE(track, nullptr);
    Quaternion q;
    // Times outside the keys are part of the table: -1 must give the first key and 5 the last. At
    // 0.5, half of the way from 0 to 90 degrees is 45.
    ASSERT_TRUE(track->SampleRotation(GetParam().t, q));
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(GetParam().euler))) << "t=" << GetParam().t;
}

// Between the second and third key: Ry(90) then half of Rx(90) is Euler (45, 90, 0).
INSTANTIATE_TEST_SUITE_P(Table, ClipRotation,
                         ::testing::Values(RotationCase{-1.0f, {0, 0, 0}}, RotationCase{0.0f, {0, 0, 0}},
                                           RotationCase{0.5f, {0, 45, 0}}, RotationCase{0.25f, {0, 22.5f, 0}},
                                           RotationCase{1.0f, {0, 90, 0}}, RotationCase{1.5f, {45, 90, 0}},
                                           RotationCase{2.0f, {90, 90, 0}}, RotationCase{5.0f, {90, 90, 0}}));

TEST(AnimationClip, RotationBetweenKeysTakesTheShortArcNotTheEulerAverage) {
    auto clip = std::make_shared<AnimationClip>("test/arc", 1.0f, false);
    clip->AddRotationKey("Bone", 0.0f, Vector3(0, 0, 0));
    clip->AddRotationKey("Bone", 1.0f, Vector3(90, 90, 0));
    float angle = 0.0f;
    Vector3 axis;
    // The first key is unrotated, so the whole arc is one turn about one axis: 120 degrees for
    // this pair. Half of the way is then 60 degrees about that same axis.
    Quaternion::Euler(90, 90, 0).ToAngleAxis(angle, axis);
    Quaternion half;
    ASSERT_TRUE(clip->FindTrack("Bone")->SampleRotation(0.5f, half));
    EXPECT_TRUE(SameRotation(half, Quaternion::AngleAxis(angle * 0.5f, axis)));
    // Averaging the Euler angles would give (45, 45, 0), about 19 degrees away from the true
    // halfway rotation, so this bound clearly separates the two methods.
    EXPECT_GT(Quaternion::Angle(half, Quaternion::Euler(45, 45, 0)), 5.0f);
}

TEST(AnimationClip, PositionsRunStraightBetweenKeysAndHoldOutside) {
    LoadFaults faults;
    auto clip = Parse(kTurn, faults);
    ASSERT_TRUE(clip);
    const BoneTrack *track = clip->FindTrack("Hips/Spine");
    // Worked out from (0, 1, 0) at 0 s and (0, 3, 4) at 2 s. At 1.5 s three quarters of the way is
    // done: y = 1 + 0.75 * 2 = 2.5 and z = 0.75 * 4 = 3.
    const struct {
        float t;
        Vector3 expected;
    } cases[] = {{-1, {0, 1, 0}}, {0, {0, 1, 0}}, {1, {0, 2, 2}}, {1.5f, {0, 2.5f, 3}}, {3, {0, 3, 4}}};
    for (const auto &c : cases) {
        Vector3 p;
        ASSERT_TRUE(track->SamplePosition(c.t, p));
        EXPECT_LT(Vector3::Distance(p, c.expected), 1e-5f) << "t=" << c.t;
    }
}

TEST(AnimationClip, EventsAreKeptInTimeOrderWithTheirArguments) {
    LoadFaults faults;
    // The later event is written first, so a clip that kept the file's order would fail the checks
    // on events()[0].
    auto clip = Parse(R"({ "length": 1.2, "events": [
        { "time": 0.9, "method": "Step" },
        { "time": 0.5, "method": "AnimationMessage", "arg": "throw" } ] })",
                      faults);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_FLOAT_EQ(clip->events()[0].time, 0.5f);
    EXPECT_EQ(clip->events()[0].method, "AnimationMessage");
    EXPECT_EQ(clip->events()[0].arg, "throw");
    EXPECT_EQ(clip->events()[1].method, "Step");
    // Keys left out of the file take defaults: an empty argument here, and no looping below.
    EXPECT_EQ(clip->events()[1].arg, "");
    EXPECT_FALSE(clip->loop());
}

struct FaultCase {
    const char *text;
    const char *message;  // part of the fault's message
    const char *pointsAt; // the text the fault's line:column points at (its first occurrence)
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.message; }

class ClipFileFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ClipFileFault, NamesTheFileAndPointsAtTheValue) {
    const FaultCase &c = GetParam();
    LoadFaults faults;
    // A fault leaves no clip at all, not a partly filled one, and the check below wants exactly
    // one fault with no follow-on reports.
    EXPECT_FALSE(Parse(c.text, faults));
    ASSERT_EQ(faults.size(), 1u) << c.text;
    const LoadFault &f = faults[0];
    const std::string text = c.text;
    // A new case needs a pointsAt text that does not also appear earlier in its file, or the
    // expected position will be wrong.
    const size_t offset = text.find(c.pointsAt);
    ASSERT_NE(offset, std::string::npos);
    const size_t lineStart = text.rfind('\n', offset) == std::string::npos ? 0 : text.rfind('\n', offset) + 1;
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
    EXPECT_EQ(f.file, "data/anim/test/clip.json");
    EXPECT_NE(f.message.find(c.message), std::string::npos) << f.ToString();
    EXPECT_EQ(f.line, line) << f.ToString();
    EXPECT_EQ(f.column, static_cast<int>(offset - lineStart) + 1) << f.ToString();
}

// A wrong value is pointed at directly. A missing key has no place of its own, so those cases
// point at the opening brace of the object that lacks it: the whole file for "length", the event
// for "method". Key times out of order point at the later of the two.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipFileFault,
    ::testing::Values(
        FaultCase{R"({ "loop": true })", "a clip needs \"length\"", "{"},
        FaultCase{R"({ "length": 0 })", "must be a number of seconds above 0", "0"},
        FaultCase{R"({ "length": 1, "loop": "yes" })", "\"loop\" must be true or false", "\"yes\""},
        FaultCase{R"({ "length": 1, "lenght": 2 })", "unknown key \"lenght\"", "2"},
        FaultCase{"{ \"length\": 1,\n  \"tracks\": { \"Hips\": { \"rotation\": [[0.5, [0, 0, 0]], [0.2, [0, 10, 0]]] } } }",
                  "key times must ascend (0.2 after 0.5)", "0.2"},
        FaultCase{"{ \"length\": 1,\n  \"tracks\": { \"Hips\": { \"rotation\": [[1.5, [0, 0, 0]]] } } }",
                  "time 1.5 is outside the clip (0..1 s)", "1.5"},
        FaultCase{"{ \"length\": 1,\n  \"tracks\": { \"Hips\": { \"rotation\": [[0, [1, 2]]] } } }",
                  "expected Euler degrees [x, y, z]", "[1, 2]"},
        FaultCase{"{ \"length\": 1,\n  \"tracks\": { \"Hips\": { \"position\": [[0, [1, 2, 3, 4]]] } } }",
                  "expected [x, y, z]", "[1, 2, 3, 4]"},
        FaultCase{"{ \"length\": 1,\n  \"tracks\": { \"Hips\": { \"rotate\": [] } } }", "a track is", "{ \"rotate\""},
        FaultCase{"{ \"length\": 1,\n  \"events\": [ { \"time\": 0.5 } ] }", "an event needs \"method\"", "{ \"time\""},
        FaultCase{"{ \"length\": 1,\n  \"events\": [ { \"time\": 3, \"method\": \"M\" } ] }", "outside the clip", "3"},
        FaultCase{"{ \"length\": 1,\n  \"events\": [ { \"time\": 0, \"method\": \"M\", \"arg\": 4 } ] }",
                  "\"arg\" must be a text", "4"}));

}  // namespace
}  // namespace arena
