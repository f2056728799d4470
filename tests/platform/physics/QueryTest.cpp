// Ray casts, sphere casts and overlaps: what they find, on which layers, and what each hit names.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace arena {
namespace {

using namespace physics_test;

// A static box of edge `size` on `layer`.
SceneObject &Wall(TestScene &s, const std::string &name, const Vector3 &at, int layer, float size = 1.0f) {
    // No RigidBody is added, so the wall stays static and a hit on it carries a null rigidbody.
    SceneObject &o = s.Create(name);
    o.layer = layer;
    o.transform().SetPosition(at);
    // With the default edge of 1 each face lies 0.5 from the centre, which is where the expected
    // distances come from: a wall at z = 4 is met at 3.5.
    o.AddComponent<BoxCollider>().size = {size, size, size};
    return o;
}

// Joins the object names behind the hits into one comparable string. Sorting makes the result
// independent of the order in which the query reports, and a collider found twice would show as a
// repeated name. Each name is followed by a space, and no hits give an empty string.
std::string Names(const std::vector<RaycastHit> &hits) {
    std::vector<std::string> names;
    for (const RaycastHit &h : hits) names.push_back(h.transform->gameObject().name);
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto &n : names) out += n + " ";
    return out;
}

TEST(Raycast, NearestHitNamesTheColliderItsObjectAndThePoint) {
    TestScene s;
    SceneObject &ground = Ground(s);
    Wall(s, "Near", {0.0f, 0.5f, 4.0f}, 0);
    Wall(s, "Far", {0.0f, 0.5f, 8.0f}, 0);
    RaycastHit hit;
    // The ray runs level at y = 0.5, half a metre above the ground's top, so the walls alone are
    // in its way. No frame has run yet: the query itself has to know the colliders just created.
    ASSERT_TRUE(World(s).Raycast(Ray({0.0f, 0.5f, 0.0f}, Vector3::forward), hit));
    EXPECT_EQ(hit.transform->gameObject().name, "Near");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(hit.point, Vector3(0.0f, 0.5f, 3.5f));
    EXPECT_EQ(hit.normal, Vector3::back);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // This ray drops at x = 3, clear of both walls, from 5 m above the ground's top face.
    ASSERT_TRUE(World(s).Raycast(Ray({3.0f, 5.0f, 1.0f}, Vector3::down), hit));
    EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_EQ(hit.normal, Vector3::up);

    // Near's front face is 3.5 m away, so a reach of 3 ends short of it.
    EXPECT_FALSE(World(s).Raycast(Ray({0.0f, 0.5f, 0.0f}, Vector3::forward), hit, 3.0f)) << "out of reach";
    EXPECT_FALSE(World(s).Raycast(Ray({0.0f, 5.0f, 0.0f}, Vector3::up), hit));
}

TEST(Raycast, InfiniteRayKeepsItsPrecisionFarAway) {
    TestScene s;
    // An edge of 2 puts the near face at 900 - 1 = 899.
    Wall(s, "Distant", {0.0f, 0.0f, 900.0f}, 0, 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(World(s).Raycast(Ray(Vector3::zero, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 899.0f, 0.005f);
}

// One row of the mask table. `expected` is written as Names() builds it, so the space after the
// last name belongs to it.
struct MaskCase {
    const char *name;
    LayerMask mask;
    const char *expected;  // sorted names
};

// The walls sit on layers 0 (A), 2 (B) and 8 (C). The default mask drops B alone of these three,
// and a single-layer mask finds just the wall on its layer.
const MaskCase kMasks[] = {
    {"Everything", LayerMask::Everything(), "A B C "},
    {"DefaultSkipsLayerTwo", LayerMask::DefaultRaycastLayers(), "A C "},
    {"OnlyLayerTwo", LayerMask::Of(2), "B "},
    {"OnlyLayerEight", LayerMask::Of(8), "C "},
    {"Nothing", LayerMask::Nothing(), ""},
};

class RaycastAllMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RaycastAllMasks, FindEveryColliderOnTheMaskedLayers) {
    TestScene s;
    Wall(s, "A", {0.0f, 0.0f, 5.0f}, 0);
    Wall(s, "B", {0.0f, 0.0f, 10.0f}, 2);  // layer 2: what default queries look through
    Wall(s, "C", {0.0f, 0.0f, 15.0f}, 8);
    // Its near side is at x = 4.5 while the ray stays at x = 0, so it must be missing even with
    // the mask that takes every layer.
    Wall(s, "Aside", {5.0f, 0.0f, 10.0f}, 0);
    std::vector<RaycastHit> hits;
    World(s).RaycastAll(Ray(Vector3::zero, Vector3::forward), 100.0f, GetParam().mask, hits);
    EXPECT_EQ(Names(hits), GetParam().expected);
    // Each wall is met at its own front face, for example A at 5 - 0.5 = 4.5, also when another
    // wall stands before it. With the empty mask there are no hits and the loop checks nothing.
    for (const RaycastHit &h : hits) {
        EXPECT_NEAR(h.distance, h.transform->position().z - 0.5f, 1e-3f) << h.transform->gameObject().name;
        EXPECT_EQ(h.normal, Vector3::back);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, RaycastAllMasks, ::testing::ValuesIn(kMasks),
                         [](const auto &info) { return std::string(info.param.name); });

// Three walls stand in a row, at z = 3 on layer 2, at z = 6 as a trigger and at z = 9 as a plain
// solid. Each query lifts at most one restriction, so the name of the nearest hit tells which
// walls were looked through.
TEST(Raycast, DefaultMaskLooksThroughLayerTwoAndTriggersUnlessAsked) {
    TestScene s;
    Wall(s, "IgnoreRaycast", {0.0f, 0.0f, 3.0f}, 2);
    SceneObject &trigger = Wall(s, "Trigger", {0.0f, 0.0f, 6.0f}, 0);
    trigger.GetComponent<BoxCollider>()->isTrigger = true;
    Wall(s, "Solid", {0.0f, 0.0f, 9.0f}, 0);
    RaycastHit hit;
    ASSERT_TRUE(World(s).Raycast(Ray(Vector3::zero, Vector3::forward), hit));
    EXPECT_EQ(hit.transform->gameObject().name, "Solid");
    // The infinite reach is spelled out only to get to the mask and trigger arguments behind it.
    ASSERT_TRUE(World(s).Raycast(Ray(Vector3::zero, Vector3::forward), hit, Mathf::Infinity,
                                 LayerMask::DefaultRaycastLayers(), QueryTriggers::Collide));
    EXPECT_EQ(hit.transform->gameObject().name, "Trigger");
    // With every layer included, the wall at z = 3 comes first and hides the two behind it.
    ASSERT_TRUE(World(s).Raycast(Ray(Vector3::zero, Vector3::forward), hit, Mathf::Infinity, LayerMask::Everything()));
    EXPECT_EQ(hit.transform->gameObject().name, "IgnoreRaycast");
}

// Around's front face is at z = 0.1, inside the sphere of radius 0.5 at the start. Ahead's face is
// at 4.5, so the centre travels 4.5 - 0.5 = 4. Beside begins at x = 2.5, out of the sphere's path.
TEST(SphereCastAll, OverlapAtTheStartHasDistanceZeroNextToANormalHit) {
    TestScene s;
    Wall(s, "Around", {0.0f, 0.0f, 0.6f}, 0);  // the sphere at the origin already reaches into it
    Wall(s, "Ahead", {0.0f, 0.0f, 5.0f}, 0);
    Wall(s, "Beside", {3.0f, 0.0f, 5.0f}, 0);
    std::vector<RaycastHit> hits;
    World(s).SphereCastAll(Ray(Vector3::zero, Vector3::forward), 0.5f, 10.0f, LayerMask::DefaultRaycastLayers(), hits);
    // An ASSERT, because the iterators found below are dereferenced without a check against end().
    ASSERT_EQ(Names(hits), "Ahead Around ");
    const auto around = std::find_if(hits.begin(), hits.end(), [](auto &h) { return h.transform->gameObject().name == "Around"; });
    const auto ahead = std::find_if(hits.begin(), hits.end(), [](auto &h) { return h.transform->gameObject().name == "Ahead"; });
    // Compared exactly: a collider already touched at the start gets a plain zero, not a small
    // computed distance.
    EXPECT_EQ(around->distance, 0.0f);
    EXPECT_EQ(around->point, Vector3::zero);
    EXPECT_EQ(around->normal, Vector3::back) << "against the sweep";
    EXPECT_NEAR(ahead->distance, 4.0f, 0.01f) << "the sphere's front meets the face at z = 4.5";
    EXPECT_NEAR(ahead->point.z, 4.5f, 0.01f);
    EXPECT_NEAR(ahead->normal.z, -1.0f, 1e-3f);
}

// Ahead would need 4 m of travel and the sweep has 3, so it is missing from both queries. Hidden
// overlaps the start, yet its layer still has to be in the mask.
TEST(SphereCastAll, LayerAndReachLimitWhatItFinds) {
    TestScene s;
    Wall(s, "Hidden", {0.0f, 0.0f, 0.6f}, 2);
    Wall(s, "Ahead", {0.0f, 0.0f, 5.0f}, 0);
    std::vector<RaycastHit> hits;
    World(s).SphereCastAll(Ray(Vector3::zero, Vector3::forward), 0.5f, 3.0f, LayerMask::DefaultRaycastLayers(), hits);
    EXPECT_EQ(Names(hits), "");
    World(s).SphereCastAll(Ray(Vector3::zero, Vector3::forward), 0.5f, 3.0f, LayerMask::Everything(), hits);
    EXPECT_EQ(Names(hits), "Hidden ");
}

TEST(OverlapSphere, FindsEachTouchingColliderOnceAndTriggersWhenAsked) {
    TestScene s;
    RigidBody &body = Crate(s, {1.0f, 0.0f, 0.0f}, 1.0f, 1.0f, "Body");
    // Without gravity the body stays where the distances below assume it during the frame.
    body.useGravity = false;
    SceneObject &arm = s.Create("Arm", &body.gameObject());
    arm.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    arm.AddComponent<SphereCollider>().radius = 0.4f;
    Wall(s, "Far", {10.0f, 0.0f, 0.0f}, 0);
    SceneObject &zone = Wall(s, "Zone", {0.0f, 0.0f, 0.0f}, 0, 4.0f);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    s.RunFrames(1);
    std::vector<Collider *> found;
    // The crate's nearest point is (0.5, 0.5, 0), about 0.51 from the centre. The arm's centre is
    // at (1, 1, 0), about 1.08 away, less than the radii 1 + 0.4 together. Both belong to one body
    // but count as separate colliders.
    World(s).OverlapSphere({0.0f, 0.6f, 0.0f}, 1.0f, LayerMask::DefaultRaycastLayers(), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), body.GetComponent<BoxCollider>()), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), arm.GetComponent<SphereCollider>()), found.end());
    // The third collider is the zone, whose 4 m box contains the query's centre. The vector is
    // reused, and the counts hold only if each call replaces its contents.
    World(s).OverlapSphere({0.0f, 0.6f, 0.0f}, 1.0f, LayerMask::DefaultRaycastLayers(), found, QueryTriggers::Collide);
    EXPECT_EQ(found.size(), 3u);
    // The sphere's top is at y = -2.5, below the zone's underside at y = -2.
    World(s).OverlapSphere({0.0f, -3.0f, 0.0f}, 0.5f, LayerMask::Everything(), found);
    EXPECT_TRUE(found.empty());
}

TEST(CompoundBody, ChildCollidersJoinTheParentsShape) {
    TestScene s;
    Ground(s);
    RigidBody &body = Ball(s, {0.0f, 3.0f, 0.0f}, 0.5f, 2.0f, "Body");
    SceneObject &side = s.Create("Side", &body.gameObject());
    side.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    side.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    s.RunFrames(1);

    RaycastHit hit;
    // The ray comes down on the child box, 2 m beside the ball. The hit names the child's collider
    // and transform, but the body of the parent, since Side has none of its own.
    ASSERT_TRUE(World(s).Raycast(Ray({2.0f, 10.0f, 0.0f}, Vector3::down), hit));
    EXPECT_EQ(hit.collider, side.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.transform, &side.transform());
    EXPECT_EQ(side.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
    // The ground has no RigidBody and is not part of the count.
    EXPECT_EQ(World(s).bodyCount(), 1) << "one body, not one per collider";

    // It falls as one piece and lands on both parts.
    s.RunSeconds(3.0f);
    // The ball's radius and the box's half height are both 0.5, with centres at the same height,
    // so the body lands level. Were the box left out of the shape, nothing would hold that side
    // up.
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(side.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(side.transform().position().x - body.transform().position().x, 2.0f, 1e-3f);
}

// A collider belongs to the nearest enabled body on its own object or above it. Shell sits under
// Inner, which sits under Outer, so switching Inner's body off hands the collider to Outer. The
// kinematic outer body and the missing gravity on the inner one keep everything in place for the
// ray.
TEST(CompoundBody, ColliderBelowAChildBodyBelongsToThatBody) {
    TestScene s;
    RigidBody &outer = Ball(s, {0.0f, 5.0f, 0.0f}, 0.5f, 1.0f, "Outer");
    outer.isKinematic = true;
    SceneObject &inner = s.Create("Inner", &outer.gameObject());
    inner.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    RigidBody &innerBody = inner.AddComponent<RigidBody>();
    innerBody.useGravity = false;
    SceneObject &shell = s.Create("Shell", &inner);
    shell.AddComponent<SphereCollider>();
    // Two frames of 1/60 s are longer than one fixed step, so at least one step has seen the
    // hierarchy.
    s.RunFrames(2);
    EXPECT_EQ(shell.GetComponent<SphereCollider>()->attachedRigidbody(), &innerBody);

    // Without its own body it joins the outer one.
    innerBody.SetEnabled(false);
    s.RunFrames(2);
    EXPECT_EQ(shell.GetComponent<SphereCollider>()->attachedRigidbody(), &outer);
    RaycastHit hit;
    ASSERT_TRUE(World(s).Raycast(Ray({3.0f, 10.0f, 0.0f}, Vector3::down), hit));
    EXPECT_EQ(hit.rigidbody, &outer);
}

TEST(StaticCollider, FollowsItsTransformWhenMovedByCode) {
    TestScene s;
    SceneObject &wall = Wall(s, "Wall", {0.0f, 0.0f, 5.0f}, 0);
    // Lets the world take in the wall at its first place, so that the later moves are changes to a
    // known collider.
    s.RunFrames(1);
    wall.transform().SetPosition({0.0f, 0.0f, 8.0f});
    s.RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(World(s).Raycast(Ray(Vector3::zero, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // The centre stays at z = 8 and the half depth grows from 0.5 to 1.5, which brings the face to
    // 6.5.
    wall.transform().SetLocalScale({1.0f, 1.0f, 3.0f});
    s.RunFrames(2);
    ASSERT_TRUE(World(s).Raycast(Ray(Vector3::zero, Vector3::forward), hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f) << "scaled along z";
}

}  // namespace
}  // namespace arena
