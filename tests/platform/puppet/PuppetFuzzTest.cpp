// Thousands of random hits of any strength anywhere on the body: nothing explodes, comes apart or
// gets stuck, and the dummy always finds its feet again once left alone.
#include "PuppetArena.h"

#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <random>
#include <vector>

namespace arena {
namespace {

/// Where each joint's two halves meet, taken from the rest pose (not from the puppet's own bookkeeping).
struct JointGauge {
    struct Pair {
        Transform *child;
        Transform *parent;
        Vector3 inParent;  // the child's pivot in the parent's frame at rest
    };
    std::vector<Pair> pairs;

    explicit JointGauge(Puppet &p) {
        for (int i = 0; i < p.muscleCount(); ++i) {
            const Muscle &m = p.muscles[static_cast<size_t>(i)];
            if (!m.joint.Get()) continue;
            Transform &child = m.rigidbody->transform();
            Transform &parent = m.joint->connectedBody->transform();
            pairs.push_back({&child, &parent, parent.InverseTransformPoint(child.TransformPoint(m.joint->anchor))});
        }
    }
    float WorstGap() const {
        float worst = 0.0f;
        for (const Pair &p : pairs) worst = std::max(worst, Vector3::Distance(p.child->position(), p.parent->TransformPoint(p.inParent)));
        return worst;
    }
};

bool Finite(const Vector3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(PuppetFuzz, TenThousandRandomHitsNeverBreakItAndItAlwaysGetsUpAgain) {
    PuppetArena a(7);
    ASSERT_TRUE(a.loaded());
    // The skin is not what is being shaken here; it only costs time.
    if (SceneObject *skin = a.scene().FindWithTag("DummyMesh")) skin->SetActive(false);
    Puppet &p = a.puppet();
    PuppetBehaviour &b = a.behaviour();
    JointGauge gauge(p);
    std::mt19937 rng(20240601u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto direction = [&] {
        for (;;) {
            const Vector3 v(2 * unit(rng) - 1, 2 * unit(rng) - 1, 2 * unit(rng) - 1);
            if (v.sqrMagnitude() > 1e-3f && v.sqrMagnitude() <= 1.0f) return v.normalized();
        }
    };

    constexpr int kHits = 10000;
    constexpr int kBurst = 25;
    float fastest = 0.0f, widest = 0.0f;
    int nonFinite = 0, stuck = 0, falls = 0, bursts = 0;
    auto step = [&] {
        a.Steps(1);
        for (const Muscle &m : p.muscles) {
            const RigidBody &body = *m.rigidbody;
            if (!Finite(body.velocity()) || !Finite(body.transform().position())) ++nonFinite;
            fastest = std::max(fastest, body.velocity().magnitude());
        }
        widest = std::max(widest, gauge.WorstGap());
    };
    b.onLoseBalance.AddListener([&] { ++falls; });

    a.Steps(25);
    for (int hit = 0; hit < kHits;) {
        for (int k = 0; k < kBurst && hit < kHits; ++k, ++hit) {
            const int muscle = static_cast<int>(unit(rng) * p.muscleCount()) % p.muscleCount();
            const Vector3 at = p.CenterOfMass(muscle) + direction() * (0.12f * unit(rng));
            p.muscles[static_cast<size_t>(muscle)].rigidbody->gameObject().GetComponent<MuscleHitRelay>()->Hit(
                unit(rng), direction() * (500.0f * unit(rng)), at);
            const int gap = 2 + static_cast<int>(unit(rng) * 5);
            for (int s = 0; s < gap; ++s) step();
        }
        // Left alone, it must stand again (getting up included) within a generous while.
        int waited = 0;
        while ((b.state != PuppetBehaviour::State::Normal || waited < 10) && waited < 700) {
            step();
            ++waited;
        }
        if (b.state != PuppetBehaviour::State::Normal) ++stuck;
        ++bursts;
        // Back to the middle, so a long run does not wander off the arena.
        p.Teleport(Vector3(0, 0, 4), Quaternion::Euler(0, 180, 0), true);
        ASSERT_EQ(nonFinite, 0) << "after burst " << bursts;
    }
    RecordProperty("fastest_m_per_s", std::to_string(fastest));
    RecordProperty("widest_joint_gap_m", std::to_string(widest));
    RecordProperty("falls", std::to_string(falls));
    EXPECT_EQ(nonFinite, 0);
    EXPECT_LE(fastest, 50.0f);
    EXPECT_LE(widest, 0.05f);
    EXPECT_EQ(stuck, 0) << "of " << bursts << " bursts";
    EXPECT_GT(falls, bursts / 4) << "hits this hard should knock it over now and then";
    std::printf("fuzz: %d hits in %d bursts, %d falls, fastest %.1f m/s, widest gap %.3f m, stuck %d\n", kHits, bursts, falls,
                fastest, widest, stuck);
}

}  // namespace
}  // namespace arena
