// Collision reports: who hears them, how often, what they carry, and what handlers may do.
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace arena {
namespace {

using namespace physics_test;

/// Keeps a copy of every report it hears (contacts only live during the call).
class Recorder : public Component {
public:
    // The pointers are borrowed and nothing clears them when their object is destroyed, so compare
    // or follow them only while that object lives. The contacts are an own copy and stay readable.
    struct Heard {
        Collider *collider;
        RigidBody *rigidbody;
        SceneObject *gameObject;
        Vector3 relativeVelocity;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Heard> heard;
    // Optional; when empty, the recorder only records.
    std::function<void(Recorder &, const Collision &)> onHit;

    void OnCollision(const Collision &c) override {
        // The copy is stored before onHit runs, so a handler that reads heard.size() already
        // counts the current report and sees 1 on the first one.
        heard.push_back({c.collider, c.rigidbody, c.gameObject, c.relativeVelocity, {c.contacts.begin(), c.contacts.end()}});
        // This stays the last statement: the handler may destroy this recorder or its object, so
        // no member is used after it returns.
        if (onHit) onHit(*this, c);
    }
};

TEST(CollisionReport, NewPairIsReportedOnceToBothSidesWithTheImpactVelocity) {
    TestScene s;
    SceneObject &ground = Ground(s);
    Recorder &groundHears = ground.AddComponent<Recorder>();
    RigidBody &ball = Ball(s, {0.0f, 1.75f, 0.0f});  // falls 1.25 m: 4.95 m/s at the impact
    Recorder &ballHears = ball.gameObject().AddComponent<Recorder>();
    s.RunSeconds(2.0f);  // lands and lies still, touching all the while

    // The 1.25 m fall takes about 0.5 s, which leaves some 1.5 s of unbroken contact. A size of 1
    // therefore shows that a lasting contact is not reported again. The ASSERT also guards
    // heard[0] below.
    ASSERT_EQ(ballHears.heard.size(), 1u);
    ASSERT_EQ(groundHears.heard.size(), 1u);
    const Recorder::Heard &b = ballHears.heard[0];
    EXPECT_EQ(b.collider, ground.GetComponent<BoxCollider>());
    EXPECT_EQ(b.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(b.gameObject, &ground);
    // The impact speed is sqrt(2 · 9.81 · 1.25) = 4.95 m/s downwards. The value is the other
    // side's velocity minus the hearer's own, 0 - (-4.95), hence positive for the ball and
    // negative for the ground below.
    EXPECT_NEAR(b.relativeVelocity.y, 4.95f, 0.25f) << "the ground's velocity relative to the falling ball";
    ASSERT_FALSE(b.contacts.empty());
    EXPECT_NEAR(b.contacts[0].normal.y, 1.0f, 1e-3f) << "from the other side towards this one";
    EXPECT_NEAR(b.contacts[0].point.y, 0.0f, 0.05f);

    // The ground hears the same contact from its own side: velocity and normal change sign, while
    // the number of contact points stays equal.
    const Recorder::Heard &g = groundHears.heard[0];
    EXPECT_EQ(g.collider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(g.rigidbody, &ball);
    EXPECT_NEAR(g.relativeVelocity.y, -4.95f, 0.25f);
    ASSERT_EQ(g.contacts.size(), b.contacts.size());
    EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);
}

// Contact ends between bounces, so each landing counts as a new pair, unlike the ball that lies
// still in the test above.
TEST(CollisionReport, BouncingBallIsReportedEachTimeItLands) {
    TestScene s;
    SceneObject &ground = Ground(s);
    ground.GetComponent<BoxCollider>()->bounciness = 1.0f;
    RigidBody &ball = Ball(s, {0.0f, 2.5f, 0.0f});
    ball.GetComponent<SphereCollider>()->bounciness = 0.8f;
    Recorder &hears = ball.gameObject().AddComponent<Recorder>();
    // If a rebound keeps 0.8 of the speed, a 2 m drop lands at about 0.64, 1.66 and 2.48 s, so
    // three landings fit into the run.
    s.RunSeconds(3.5f);
    ASSERT_GE(hears.heard.size(), 3u);
    // For the ball the relative velocity points up and is positive, so a smaller y means a slower
    // impact.
    EXPECT_LT(hears.heard[1].relativeVelocity.y, hears.heard[0].relativeVelocity.y) << "each landing is softer";
}

// The body object has no collider and the collider object has no body, so one contact has to reach
// the recorders of two objects, including both recorders on the same object.
TEST(CollisionReport, ComponentsOnTheColliderObjectAndTheBodyObjectEachHearItOnce) {
    TestScene s;
    Ground(s);
    SceneObject &body = s.Create("Body");
    body.transform().SetPosition({0.0f, 1.0f, 0.0f});
    body.AddComponent<RigidBody>();
    Recorder &onBody = body.AddComponent<Recorder>();
    Recorder &disabled = body.AddComponent<Recorder>();
    disabled.SetEnabled(false);
    SceneObject &foot = s.Create("Foot", &body);
    // The foot's underside starts at 1 - 0.25 - 0.25 = 0.5, clear of the ground, so the contact
    // begins during the run.
    foot.transform().SetLocalPosition({0.0f, -0.25f, 0.0f});
    foot.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    Recorder &onFoot1 = foot.AddComponent<Recorder>();
    Recorder &onFoot2 = foot.AddComponent<Recorder>();
    s.RunSeconds(1.5f);
    EXPECT_EQ(onBody.heard.size(), 1u);
    EXPECT_EQ(onFoot1.heard.size(), 1u);
    EXPECT_EQ(onFoot2.heard.size(), 1u);
    EXPECT_TRUE(disabled.heard.empty()) << "disabled components hear nothing";
}

TEST(CollisionReport, TwoBodiesMeetingReportEachOtherWithRelativeVelocity) {
    TestScene s;
    RigidBody &left = Ball(s, {-2.0f, 0.0f, 0.0f}, 0.5f, 1.0f, "Left");
    RigidBody &right = Ball(s, {2.0f, 0.0f, 0.0f}, 0.5f, 1.0f, "Right");
    left.useGravity = right.useGravity = false;
    left.SetVelocity({3.0f, 0.0f, 0.0f});
    right.SetVelocity({-1.0f, 0.0f, 0.0f});
    Recorder &l = left.gameObject().AddComponent<Recorder>();
    Recorder &r = right.gameObject().AddComponent<Recorder>();
    // The surfaces start 3 m apart and close at 4 m/s, so the balls meet after 0.75 s. Without
    // gravity the motion stays on the x axis.
    s.RunSeconds(2.0f);
    ASSERT_EQ(l.heard.size(), 1u);
    ASSERT_EQ(r.heard.size(), 1u);
    EXPECT_EQ(l.heard[0].rigidbody, &right);
    EXPECT_EQ(r.heard[0].rigidbody, &left);
    // Other minus own: -1 - 3 = -4 for the left ball, and 3 - (-1) = 4 for the right one.
    EXPECT_NEAR(l.heard[0].relativeVelocity.x, -4.0f, 1e-3f);
    EXPECT_NEAR(r.heard[0].relativeVelocity.x, 4.0f, 1e-3f);
}

TEST(CollisionReport, TriggersNeitherStopNorReport) {
    TestScene s;
    SceneObject &ground = Ground(s);
    Recorder &groundHears = ground.AddComponent<Recorder>();
    RigidBody &ghost = Ball(s, {0.0f, 1.0f, 0.0f});
    ghost.GetComponent<SphereCollider>()->isTrigger = true;
    Recorder &ghostHears = ghost.gameObject().AddComponent<Recorder>();
    s.RunSeconds(1.0f);
    // One second of free fall covers about 4.9 m, so a ball that was not stopped ends near y =
    // -3.9.
    EXPECT_LT(ghost.transform().position().y, -1.0f) << "fell through";
    EXPECT_TRUE(groundHears.heard.empty());
    EXPECT_TRUE(ghostHears.heard.empty());
}

// What handlers do to the world from inside a report; every case must leave a working world.
struct HandlerCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture; they work only from
    // the recorder and the report.
    void (*act)(Recorder &self, const Collision &c);
    // True when at least one ball must survive the run, false when all of them must be gone.
    bool selfRemains;
};

const HandlerCase kHandlers[] = {
    {"DestroysItsOwnObject", [](Recorder &self, const Collision &) { self.scene().Destroy(self.gameObject()); }, false},
    {"DestroysTheOther",
     [](Recorder &, const Collision &c) {
         // The ground has no rigid body, so this test spares it and only other balls are
         // destroyed. The probe at the end still needs the ground.
         if (c.rigidbody) c.gameObject->scene().Destroy(*c.gameObject);
     },
     true},
    {"DestroysItsBodyComponent",
     [](Recorder &self, const Collision &) { self.scene().Destroy(*self.GetComponent<RigidBody>()); }, true},
    {"DisablesItsCollider", [](Recorder &self, const Collision &) { self.GetComponent<SphereCollider>()->SetEnabled(false); },
     true},
    {"DeactivatesItsObject", [](Recorder &self, const Collision &) { self.gameObject().SetActive(false); }, true},
    {"SpawnsABall",
     [](Recorder &self, const Collision &) {
         // The new ball gets no Recorder, so it cannot spawn more in turn. Twelve balls acting
         // once each add at most twelve objects.
         SceneObject &o = self.scene().CreateObject("Spawned");
         o.transform().SetPosition(self.transform().position() + Vector3(0.0f, 3.0f, 0.0f));
         o.AddComponent<SphereCollider>().radius = 0.3f;
         o.AddComponent<RigidBody>();
     },
     true},
};

class ReportHandlers : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(ReportHandlers, MayChangeTheWorldFromInsideAReport) {
    const HandlerCase &c = GetParam();
    TestScene s;
    SceneObject &ground = Ground(s);
    // These references turn empty when their object is destroyed, which lets the test count
    // survivors without touching dead objects.
    std::vector<Ref<SceneObject>> balls;
    // A pile: balls land on the ground and on each other in the same steps.
    for (int i = 0; i < 12; ++i) {
        // Centres are 1.05 m apart in height for balls 1 m across, so none overlap at the start.
        // The x offsets cycle through 0, 0.3 and 0.6, so that the balls strike each other off
        // centre.
        RigidBody &b = Ball(s, {0.3f * static_cast<float>(i % 3), 0.6f + 1.05f * static_cast<float>(i), 0.0f}, 0.5f,
                            1.0f, "Ball" + std::to_string(i));
        b.gameObject().AddComponent<Recorder>().onHit = [&c](Recorder &r, const Collision &col) {
            // Acts on the first report only. This bounds the spawning, and the body and collider
            // that some handlers dereference have not yet been removed by an earlier call of the
            // same handler.
            if (r.heard.size() == 1) c.act(r, col);
        };
        balls.emplace_back(b.gameObject());
    }
    const int before = s.scene().objectCount();
    s.RunSeconds(4.0f);
    int remaining = 0;
    for (const auto &b : balls) remaining += b ? 1 : 0;
    if (c.selfRemains) EXPECT_GT(remaining, 0);
    else EXPECT_EQ(remaining, 0);
    // Only the spawning case adds objects, at most one per ball; the destroying cases can only
    // lower the count.
    EXPECT_LE(s.scene().objectCount(), before + 12);

    // The world still works once the pile is cleared: a new ball lands on the ground and hears it.
    for (const auto &b : balls)
        if (SceneObject *o = b.Get()) s.scene().Destroy(*o);
    // Spawned balls are not in the list above, so they are found through the tag they were left
    // with and then picked by name.
    for (SceneObject *o : s.scene().FindObjectsWithTag("Untagged"))
        if (o->name == "Spawned") s.scene().Destroy(*o);
    // Ten metres to the side, the probe meets only the ground. It drops 0.5 m and must rest with
    // its centre one radius, 0.5, above it.
    RigidBody &probe = Ball(s, {10.0f, 1.0f, 0.0f}, 0.5f, 1.0f, "Probe");
    Recorder &hears = probe.gameObject().AddComponent<Recorder>();
    s.RunSeconds(1.0f);
    EXPECT_NEAR(probe.transform().position().y, 0.5f, 0.01f);
    ASSERT_EQ(hears.heard.size(), 1u);
    EXPECT_EQ(hears.heard[0].gameObject, &ground);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportHandlers, ::testing::ValuesIn(kHandlers),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
