#include "platform/core/Scene.h"
#include "platform/math/MathExpect.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

struct Pose {
    Vector3 position;
    Vector3 euler;
    // A single number, so scaling is uniform. Uneven scale combined with rotation would add shear,
    // which position, rotation and scale cannot express, and the world pose could not be kept.
    float scale;
};

// Position and rotation are set in world space but scale is local, so the result is the full world
// pose only for a transform without a parent, which is how it is used here.
void Place(Transform &t, const Pose &p) {
    t.SetPosition(p.position);
    t.SetRotation(Quaternion::Euler(p.euler));
    t.SetLocalScale(Vector3::one * p.scale);
}

// Goes from no change, through a move alone and a turn alone, to all combined with scales of 2 and
// 0.5, so a failure points to the part that is wrong.
const Pose kParents[] = {
    {{0, 0, 0}, {0, 0, 0}, 1},     {{4, -1, 2}, {0, 0, 0}, 1},    {{0, 0, 0}, {0, 90, 0}, 1},
    {{3, 2, 1}, {30, -60, 45}, 1}, {{-2, 5, 7}, {10, 200, -80}, 2}, {{1, 1, 1}, {-45, 0, 170}, 0.5f},
};
const Pose kChild = {{1, 2, 3}, {20, 30, 40}, 1.5f};

bool SamePose(const Transform &t, const Vector3 &position, const Quaternion &rotation, const Vector3 &scale) {
    return VectorNear(t.position(), position, 1e-4f) && Quaternion::Angle(t.rotation(), rotation) < 0.05f &&
           VectorNear(t.lossyScale(), scale, 1e-4f);
}

TEST(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    for (const Pose &p : kParents) {
        SCOPED_TRACE(::testing::Message() << "parent at " << p.position << " turned " << p.euler << " scaled " << p.scale);
        TestScene world;
        Transform &parent = world.Create("Parent").transform();
        Transform &child = world.Create("Child").transform();
        Place(parent, p);
        Place(child, kChild);
        // Taken by value while the child is still a root; these are the reference for each later
        // change of parent.
        const Vector3 pos = child.position(), scale = child.lossyScale();
        const Quaternion rot = child.rotation();

        child.SetParent(&parent);
        EXPECT_TRUE(SamePose(child, pos, rot, scale));
        EXPECT_TRUE(VectorNear(parent.TransformPoint(child.localPosition()), pos, 1e-4f));
        EXPECT_TRUE(VectorNear(parent.InverseTransformPoint(pos), child.localPosition(), 1e-4f));

        child.SetParent(nullptr);
        EXPECT_TRUE(SamePose(child, pos, rot, scale));
        EXPECT_EQ(child.localPosition(), child.position());

        // Keeping the local pose instead: the child takes the parent's frame.
        child.SetParent(&parent, false);
        // The child was a root just before, so its local position equals its old world position;
        // with false that number stays and is now read in the parent's frame.
        EXPECT_TRUE(VectorNear(child.localPosition(), pos, 1e-4f));
        EXPECT_TRUE(VectorNear(child.position(), parent.TransformPoint(pos), 1e-4f));
        EXPECT_LT(Quaternion::Angle(child.rotation(), parent.rotation() * rot), 0.05f);
    }
}

TEST(TransformTest, ChildFollowsItsParentAndConversionsRoundTrip) {
    TestScene world;
    Transform &parent = world.Create("Parent").transform();
    Transform &child = world.Create("Child", &parent.gameObject()).transform();
    // Set before the parent is placed, so the world position has to come from the parent's later
    // pose.
    child.SetLocalPosition({0, 0, 2});
    Place(parent, {{10, 0, 0}, {0, 90, 0}, 2});
    // The local offset of 2 becomes 4 under scale 2, the turn sends it along +x, and 10 + 4 gives
    // 14. With the parent at (0, 5, 0) the same offset gives (4, 5, 0).
    EXPECT_TRUE(VectorNear(child.position(), {14, 0, 0}, 1e-4f)) << "2 forward, doubled, turned to +x";
    EXPECT_TRUE(VectorNear(child.forward(), Vector3::right, 1e-5f));

    parent.SetPosition({0, 5, 0});
    EXPECT_TRUE(VectorNear(child.position(), {4, 5, 0}, 1e-4f)) << "moving the parent moves the child at once";

    for (const Vector3 &p : {Vector3(1, 2, 3), Vector3(-7, 0.5f, 4), Vector3(0, 0, 0)}) {
        EXPECT_TRUE(VectorNear(child.InverseTransformPoint(child.TransformPoint(p)), p, 1e-4f));
        EXPECT_TRUE(VectorNear(child.InverseTransformDirection(child.TransformDirection(p)), p, 1e-4f));
        EXPECT_TRUE(VectorNear(child.InverseTransformVector(child.TransformVector(p)), p, 1e-4f));
        EXPECT_NEAR(child.TransformDirection(p).magnitude(), p.magnitude(), 1e-4f) << "directions ignore scale";
        // The factor 2 comes from the parent alone, as the child's own scale was left unchanged.
        EXPECT_NEAR(child.TransformVector(p).magnitude(), 2 * p.magnitude(), 1e-4f) << "vectors take the scale";
    }
    // Setting a world position under a turned and scaled parent has to go back through that parent
    // to find the local one.
    child.SetPosition({1, 1, 1});
    EXPECT_TRUE(VectorNear(child.position(), {1, 1, 1}, 1e-4f));
    EXPECT_TRUE(VectorNear(parent.TransformPoint(child.localPosition()), {1, 1, 1}, 1e-4f));
}

std::vector<std::string> ChildNames(const Transform &t) {
    std::vector<std::string> out;
    for (const Transform *c : t.children()) out.push_back(c->gameObject().name);
    return out;
}

TEST(TransformTest, SiblingIndexReordersChildrenAndRoots) {
    TestScene world;
    SceneObject &rack = world.Create("Rack");
    for (const char *n : {"A", "B", "C", "D"}) world.Create(n, &rack);
    Transform &r = rack.transform();
    Transform &c = *r.Find("C");
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    const struct {
        const char *name;
        int index;
        std::vector<std::string> order;
    } moves[] = {
        {"C", 0, {"C", "A", "B", "D"}}, {"C", 3, {"A", "B", "D", "C"}},  {"A", 2, {"B", "D", "A", "C"}},
        {"B", 99, {"D", "A", "C", "B"}}, {"B", -4, {"B", "D", "A", "C"}},
    };
    // The moves build on each other, so a row's order depends on the rows before it. An index
    // counts places after the child has been taken out: A to 2 turns A B D C into B D A C.
    // Out-of-range values go to the nearest end, 99 to the last place and -4 to the first.
    for (const auto &m : moves) {
        SCOPED_TRACE(std::string(m.name) + " to " + std::to_string(m.index));
        Transform &t = *r.Find(m.name);
        t.SetSiblingIndex(m.index);
        EXPECT_EQ(ChildNames(r), m.order);
        EXPECT_EQ(r.GetChild(t.GetSiblingIndex()), &t);
    }
    r.Find("B")->SetAsLastSibling();
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"D", "A", "C", "B"}));
    SceneObject &e = world.Create("E");
    e.transform().SetParent(&r);
    EXPECT_EQ(r.GetChild(4), &e.transform()) << "a new child goes last";
    EXPECT_EQ(r.GetChild(5), nullptr);

    world.Create("Second");
    world.Create("Third");
    // Rack, Second and Third; E does not count, as it has become a child of Rack.
    ASSERT_EQ(world.scene().roots().size(), 3u);
    world.scene().roots()[2]->SetAsFirstSibling();
    EXPECT_EQ(world.scene().roots()[0]->gameObject().name, "Third");
    EXPECT_EQ(world.scene().roots()[1], &r);
}

TEST(TransformTest, FindWalksPathsBelowATransform) {
    TestScene world;
    SceneObject &root = world.Create("Root");
    SceneObject &a = world.Create("A", &root);
    SceneObject &b = world.Create("B", &a);
    SceneObject &c = world.Create("C", &b);
    // A direct child of Root without children, so "B/C" from Root must fail: the B that holds C is
    // one level further down.
    world.Create("B", &root);  // same name elsewhere
    b.SetActive(false);
    const struct {
        const char *path;
        const SceneObject *found;
    } cases[] = {{"A", &a}, {"A/B", &b}, {"A/B/C", &c}, {"B/C", nullptr}, {"A/X", nullptr},
                 {"A/B/C/D", nullptr}, {"C", nullptr}, {"", nullptr}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.path);
        Transform *t = root.transform().Find(k.path);
        EXPECT_EQ(t ? &t->gameObject() : nullptr, k.found) << "inactive children are found below a transform";
    }
    // The path that fails from Root works from A, since paths are relative to the transform asked.
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());
}

TEST(TransformTest, SceneFindSeesActiveObjectsAndPrefersRoots) {
    TestScene world;
    SceneObject &managers = world.Create("Managers");
    SceneObject &audio = world.Create("Audio", &managers);
    SceneObject &level = world.Create("Level");
    SceneObject &nested = world.Create("Managers", &level);
    SceneObject &nestedAudio = world.Create("Audio", &nested);
    SceneObject &nestedUi = world.Create("Ui", &nested);
    SceneObject &hidden = world.Create("Hidden", &level);
    hidden.SetActive(false);
    world.Create("Inside", &hidden);
    // "Managers/Audio" fits two places and the root one wins. "Managers/Ui" has no match under the
    // root Managers, so the search goes on to the nested one. Inside is switched on itself but
    // lies below Hidden, so it is not found.
    const struct {
        const char *path;
        const SceneObject *found;
    } cases[] = {{"Managers/Audio", &audio}, {"/Managers/Audio", &audio},   {"Managers/Ui", &nestedUi},
                 {"Level/Managers/Audio", &nestedAudio}, {"Ui", &nestedUi}, {"Hidden", nullptr},
                 {"Level/Hidden/Inside", nullptr}, {"Inside", nullptr},      {"Nobody", nullptr}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(world.scene().Find(k.path), k.found);
    }
}

TEST(TransformTest, ParentCannotBecomeItsOwnDescendant) {
    TestScene world;
    SceneObject &a = world.Create("A");
    SceneObject &b = world.Create("B", &a);
    SceneObject &c = world.Create("C", &b);
    // This would close the loop A, B, C, A, and walks up to the root would never end. The call is
    // refused and the tree stays as it was.
    a.transform().SetParent(&c.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().childCount(), 0);
    EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
    EXPECT_EQ(&c.transform().root(), &a.transform());
}

// World values derived afresh from the local poses, the long way up the chain.
Matrix4x4 FreshMatrix(const Transform &t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}
Quaternion FreshRotation(const Transform &t) {
    return t.parent() ? (FreshRotation(*t.parent()) * t.localRotation()).normalized() : t.localRotation();
}
Vector3 FreshScale(const Transform &t) {
    return t.parent() ? Vector3::Scale(FreshScale(*t.parent()), t.localScale()) : t.localScale();
}

// Every change above a transform, after its world values were read (and so kept), shows at once in them.
TEST(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    struct Change {
        const char *what;
        void (*apply)(Transform &root, Transform &mid, Transform &leaf, Transform &other);
    };
    const Change changes[] = {
        {"the root turns", [](Transform &r, Transform &, Transform &, Transform &) { r.SetRotation(Quaternion::Euler(10, 70, -20)); }},
        {"the root moves", [](Transform &r, Transform &, Transform &, Transform &) { r.SetPosition({5, -2, 9}); }},
        {"the middle grows", [](Transform &, Transform &m, Transform &, Transform &) { m.SetLocalScale({2, 0.5f, 3}); }},
        {"the middle moves locally", [](Transform &, Transform &m, Transform &, Transform &) { m.SetLocalPosition({0, 4, 0}); }},
        {"the middle leaves its parent", [](Transform &, Transform &m, Transform &, Transform &) { m.SetParent(nullptr, false); }},
        {"the middle goes under another", [](Transform &, Transform &m, Transform &, Transform &o) { m.SetParent(&o, false); }},
        {"the leaf goes under another, staying put", [](Transform &, Transform &, Transform &l, Transform &o) { l.SetParent(&o); }},
        {"the other root turns after the leaf went under it",
         [](Transform &, Transform &, Transform &l, Transform &o) {
             l.SetParent(&o, false);
             (void)l.rotation();
             o.SetRotation(Quaternion::Euler(0, -90, 0));
         }},
    };
    for (const Change &c : changes) {
        TestScene world;
        Transform &root = world.Create("Root").transform();
        Transform &mid = world.Create("Mid", &root.gameObject()).transform();
        Transform &leaf = world.Create("Leaf", &mid.gameObject()).transform();
        Transform &other = world.Create("Other").transform();
        Place(root, kParents[3]);
        mid.SetLocalPosition({1, 0, 0});
        mid.SetLocalRotation(Quaternion::Euler(0, 45, 0));
        leaf.SetLocalPosition({0, 0, 2});
        other.SetPosition({-3, 1, 0});
        // Read only the leaf's rotation first, so the roots keep nothing of their own.
        (void)leaf.rotation();
        (void)leaf.position();
        (void)leaf.lossyScale();
        c.apply(root, mid, leaf, other);
        EXPECT_TRUE(VectorNear(leaf.position(), FreshMatrix(*leaf.parent()).MultiplyPoint3x4(leaf.localPosition()), 1e-5f)) << c.what;
        EXPECT_LT(Quaternion::Angle(leaf.rotation(), FreshRotation(leaf)), 0.01f) << c.what;
        EXPECT_TRUE(VectorNear(leaf.lossyScale(), FreshScale(leaf), 1e-5f)) << c.what;
        EXPECT_TRUE(VectorNear(leaf.TransformPoint({1, 2, 3}), FreshMatrix(leaf).MultiplyPoint3x4({1, 2, 3}), 1e-4f)) << c.what;
    }
}

}  // namespace
}  // namespace arena
