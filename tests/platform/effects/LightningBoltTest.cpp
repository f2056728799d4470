// The spell bolt: a strip of segments + 1 points from the caster's hand to the target, kinked sideways
// within jitter, re-kinked on its refresh beat, and empty while not casting.
#include "platform/effects/LightningBolt.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/StripRenderer.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace arena {
namespace {

// Runs a LightningBolt in a TestScene and reads the points it leaves in the StripRenderer on its
// object. The fixture places the hand at kStart, makes it the start object and sets the end to
// kEnd, and each test then sets the bolt's values before calling Cast. The shape tests measure
// every inner point against the straight line between the ends, while the others step frames to
// see when the points change, follow the hand or vanish.
class LightningBoltTest : public ::testing::Test {
protected:
    LightningBoltTest() : hand(t.Create("Hand")), bolt(t.CreateWith<LightningBolt>("Bolt")) {
        hand.transform().SetPosition(kStart);
        bolt.startObject = Ref<SceneObject>(&hand);
        bolt.SetEndPoint(kEnd);
    }

    // Looks the strip up on each call, so a frame or a Cast must have run first, as every caller
    // here ensures. The result refers to the strip's own list, so a test that needs older points
    // must copy them.
    const std::vector<Vector3> &points() { return bolt.gameObject().GetComponent<StripRenderer>()->points; }

    // How far a point is from the straight line start → end, and where along it (0..1) it lies.
    static float Off(const Vector3 &p, const Vector3 &a, const Vector3 &b, float &along) {
        const Vector3 ab = b - a;
        // Projects p onto the line. From kStart to kEnd, ab is (3, -1, 6) with squared length 46,
        // so the midpoint gives 23 / 46 = 0.5. The ends must differ, or this divides by zero.
        along = Vector3::Dot(p - a, ab) / ab.sqrMagnitude();
        return (p - (a + ab * along)).magnitude();
    }

    static constexpr Vector3 kStart{1.0f, 2.0f, 3.0f};
    static constexpr Vector3 kEnd{4.0f, 1.0f, 9.0f};
    // Must stay declared before hand and bolt: members are initialised in declaration order, and
    // both references are created from this scene.
    TestScene t{7};
    SceneObject &hand;
    LightningBolt &bolt;
};

struct Shape {
    int segments;
    float jitter;
};

class LightningBoltShape : public LightningBoltTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(LightningBoltShape, CastDrawsSegmentsPlusOnePointsFromHandToTargetKinkedWithinJitter) {
    bolt.segments = GetParam().segments;
    bolt.jitter = GetParam().jitter;
    t.RunFrames(1);
    EXPECT_TRUE(points().empty()) << "nothing shows before the first Cast";

    bolt.Cast();
    ASSERT_TRUE(bolt.isCasting());
    const auto &p = points();
    ASSERT_EQ(p.size(), static_cast<size_t>(bolt.segments + 1));
    EXPECT_EQ(p.front(), kStart);
    EXPECT_EQ(p.back(), kEnd);
    float largest = 0.0f;
    // Skips both ends, which are checked exactly above. With one segment there are two points and
    // the loop does not run.
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        float along = 0.0f;
        const float off = Off(p[i], kStart, kEnd, along);
        EXPECT_LE(off, bolt.jitter + 1e-4f) << "point " << i;
        // With 12 segments, point 3 must lie at 3 / 12 = 0.25 of the way.
        EXPECT_NEAR(along, static_cast<float>(i) / static_cast<float>(bolt.segments), 1e-4f)
            << "kinks go sideways, not along the bolt";
        largest = std::max(largest, off);
    }
    // One segment has no inner points and zero jitter has no kinks, so both are left out. With
    // jitter 0.15, some point must be more than 0.03 off the line.
    if (bolt.segments > 2 && bolt.jitter > 0.0f) {
        EXPECT_GT(largest, bolt.jitter * 0.2f) << "a straight line is no lightning";
    }
}

INSTANTIATE_TEST_SUITE_P(LightningBolt, LightningBoltShape,
                         ::testing::Values(Shape{1, 0.2f}, Shape{4, 0.05f}, Shape{12, 0.15f}, Shape{12, 0.0f}));

TEST_F(LightningBoltTest, KinksChangeOnTheRefreshBeatAndFollowMovingEndsBetween) {
    bolt.refreshSeconds = 0.05f;
    bolt.Cast();
    t.RunFrames(1);  // 1/60 s: still the kinks of the Cast
    // A copy, because later frames rewrite the strip's list.
    const std::vector<Vector3> first = points();

    // The hand moves; before the beat the bolt keeps its kinks but starts at the hand's new place.
    const Vector3 moved = kStart + Vector3(0.0f, 0.5f, 0.0f);
    hand.transform().SetPosition(moved);
    t.RunFrames(1);  // 2/60 s
    ASSERT_EQ(points().size(), first.size());
    EXPECT_EQ(points().front(), moved);
    float along = 0.0f;
    for (size_t i = 1; i + 1 < first.size(); ++i)
        EXPECT_NEAR(Off(points()[i], moved, kEnd, along), Off(first[i], kStart, kEnd, along), 1e-3f) << i;

    // With the hand back at its first place, any difference from the first points comes from new
    // kinks and not from a moved line.
    hand.transform().SetPosition(kStart);
    t.RunFrames(2);  // 4/60 s > 0.05 s: new kinks
    ASSERT_EQ(points().size(), first.size());
    int changed = 0;
    for (size_t i = 1; i + 1 < first.size(); ++i)
        if ((points()[i] - first[i]).magnitude() > 1e-3f) ++changed;
    // There are size - 2 inner points, so one of them may happen to land almost where it was.
    EXPECT_GE(changed, static_cast<int>(first.size()) - 3) << "the refresh draws every inner point again";
    EXPECT_EQ(points().back(), kEnd);
}

TEST_F(LightningBoltTest, StopEmptiesTheStripUntilTheNextCast) {
    bolt.Cast();
    t.RunFrames(3);
    bolt.Stop();
    EXPECT_FALSE(bolt.isCasting());
    EXPECT_TRUE(points().empty());
    t.RunFrames(10);
    EXPECT_TRUE(points().empty()) << "a stopped bolt stays dark through later frames";

    // The end is moved while the bolt is stopped, so the next Cast must use the new end instead of
    // the one from the last strip.
    bolt.SetEndPoint(kStart + Vector3(0.0f, 0.0f, 2.0f));
    bolt.Cast();
    ASSERT_EQ(points().size(), static_cast<size_t>(bolt.segments + 1));
    EXPECT_EQ(points().back(), kStart + Vector3(0.0f, 0.0f, 2.0f));
}

TEST_F(LightningBoltTest, DrawsThroughTheStripAlreadyOnItsObjectWithItsLook) {
    SceneObject &o = t.Create("Staff");
    // The strip is added before the bolt, which must then take it over rather than add a second
    // one.
    StripRenderer &given = o.AddComponent<StripRenderer>();
    LightningBolt &b = o.AddComponent<LightningBolt>();
    b.width = 0.3f;
    b.SetEndPoint({0.0f, 0.0f, 5.0f});
    b.Cast();
    EXPECT_EQ(o.GetComponents<StripRenderer>().size(), 1u);
    EXPECT_EQ(given.points.size(), static_cast<size_t>(b.segments + 1));
    EXPECT_EQ(given.points.front(), o.transform().position()) << "without a start object the bolt leaves its own";
    EXPECT_FLOAT_EQ(given.width, 0.3f);
    EXPECT_TRUE(given.additive);
    EXPECT_GT(given.color.b, given.color.r) << "blue-white";
}

}  // namespace
}  // namespace arena
