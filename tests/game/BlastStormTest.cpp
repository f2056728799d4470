// Explosions on the real arena: a seeded storm of a thousand hard hits and a hundred blasts at the dummy
// leaves it inside the arena, above the ground and finite; what an item lets fly on bodies of its own
// is put away when it leaves the arena, and a blast next to the dummy costs it health.
#include "dummy/Character.h"
#include "game/ArenaBounds.h"
#include "game/GameManager.h"
#include "interaction/StuffObject.h"
#include "items/hazards/ExplodingObject.h"
#include "items/hazards/Fuse.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

class BlastArena : public ::testing::Test {
protected:
    void Play() {
        ASSERT_TRUE(a.started());
        std::string reason;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", reason)) << reason;
        a.RunSeconds(3.0f);
        ASSERT_EQ(a.game().state, GameState::play);
    }
    Template Get(const std::string &name) {
        return SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data").Get(name);
    }
    Puppet &puppet() { return *a.dummy().puppetController(); }

    ArenaGame a{11};
};

class BlastStorm : public BlastArena, public ::testing::WithParamInterface<unsigned> {};

TEST_P(BlastStorm, AThousandHardHitsAndAHundredBlastsLeaveTheDummyInTheArenaAboveTheGround) {
    Play();
    const Template blast = Get("fx/blasts/blast_big");
    ASSERT_TRUE(blast);
    a.dummy().SetHealth(1.0e7f);  // the storm must not win the stage
    std::mt19937 dice(GetParam());
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    ArenaBounds &bounds = *a.scene().FindObjectOfType<ArenaBounds>();
    int outFrames = 0;
    // One hard hit a frame, a blast every tenth frame, somewhere within a metre of the hips (under them too).
    for (int frame = 0; frame < 1000; ++frame) {
        Puppet &p = puppet();
        const int muscle = static_cast<int>(dice() % static_cast<unsigned>(p.muscleCount()));
        const Vector3 force(unit(dice) * 500.0f, std::fabs(unit(dice)) * 300.0f, unit(dice) * 500.0f - 200.0f);
        p.Hit(muscle, 1.0f, force, p.CenterOfMass(muscle));
        if (frame % 10 == 0) {
            const Vector3 hips = p.CenterOfMass(0);
            const Vector3 at = hips + Vector3(unit(dice), unit(dice) * 0.8f, unit(dice));
            a.scene().Instantiate(blast, Vector3(at.x, std::max(0.05f, at.y), at.z), Quaternion::identity);
        }
        a.RunFrames(1);
        bool out = false;
        for (int m = 0; m < p.muscleCount(); ++m) {
            const Vector3 c = p.CenterOfMass(m);
            ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << "muscle " << m << " frame " << frame;
            const bool thisOut = c.y < -0.3f || !ArenaBounds::Inside(c, bounds.dummyBoxCenter, bounds.dummyBoxSize);
            out = out || thisOut;
        }
        // A body may be out for the one frame before the arena brings it back, never for two.
        outFrames = out ? outFrames + 1 : 0;
        ASSERT_LT(outFrames, 2) << "out of the arena for two frames at frame " << frame;
    }
    // Left alone, it gets up again on the floor of the arena.
    for (int second = 0; second < 15 && a.dummy().PuppetState() != PuppetBehaviour::State::Normal; ++second) a.RunSeconds(1.0f);
    // Normal comes as the rise begins, with the hips still low; the rise itself takes about a second.
    a.RunSeconds(1.5f);
    EXPECT_EQ(a.dummy().PuppetState(), PuppetBehaviour::State::Normal);
    const Vector3 hips = puppet().CenterOfMass(0);
    EXPECT_GT(hips.y, 0.5f);
    EXPECT_TRUE(ArenaBounds::Inside(hips, bounds.dummyBoxCenter, bounds.dummyBoxSize));
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlastStorm, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

TEST_F(BlastArena, ABlastAtTheDummyCostsItHealthOnceAndThrowsItOver) {
    Play();
    const float before = a.dummy().health();
    const Vector3 chest = puppet().CenterOfMass(1);
    a.scene().Instantiate(Get("fx/blasts/blast_small"), chest + Vector3(0.0f, -0.3f, -0.4f), Quaternion::identity);
    a.RunSeconds(0.5f);
    EXPECT_LT(a.dummy().health(), before);
    EXPECT_GE(a.dummy().health(), before - 8.0f) << "one blast, one hit's damage";
    a.RunSeconds(0.5f);
    EXPECT_NE(a.dummy().PuppetState(), PuppetBehaviour::State::Normal) << "thrown off its feet";
}

struct CrateCase {
    const char *name;
    const char *crate;
};

class PlacedCrates : public BlastArena, public ::testing::WithParamInterface<CrateCase> {};

TEST_P(PlacedCrates, StandStillWhenPlacedAndBurstOnceWhenStruckHard) {
    Play();
    const auto blasts = [&] {
        int n = 0;
        // Blasts under way; one put away for a later blast is switched off.
        for (Transform *r : a.scene().roots())
            n += r->gameObject().name == "BigBlast(Clone)" && !r->gameObject().destroyPending() && r->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    SceneObject &crate = a.scene().Instantiate(Get(GetParam().crate), Vector3(1.6f, 0.45f, 2.0f), Quaternion::identity);
    a.RunSeconds(1.0f);
    EXPECT_EQ(blasts(), 0) << "set down, it waits";
    Transform *pieces = crate.transform().Find("Pieces");
    ASSERT_NE(pieces, nullptr);
    EXPECT_FALSE(pieces->gameObject().activeSelf());

    // A brick flung at it.
    SceneObject &brick = a.scene().Instantiate(Get("items/brick"), crate.transform().position() + Vector3(-1.2f, 0.1f, 0.0f),
                                               Quaternion::identity);
    brick.GetComponent<RigidBody>()->SetVelocity(Vector3(14.0f, 0.0f, 0.0f));
    int seen = 0;
    for (int f = 0; f < 30; ++f) {
        a.RunFrames(1);
        seen = std::max(seen, blasts());
    }
    EXPECT_EQ(seen, 1) << "one blast";
    EXPECT_TRUE(pieces->gameObject().activeSelf());
    EXPECT_FALSE(crate.transform().Find("Intact")->gameObject().activeSelf());
    // Its own shell is out of play; only the pieces are solid, and they flew.
    EXPECT_TRUE(crate.GetComponent<RigidBody>()->isKinematic);
    for (const Collider *c : crate.GetComponents<Collider>()) EXPECT_FALSE(c->enabled());
    float fastest = 0.0f;
    for (const RigidBody *piece : pieces->gameObject().GetComponentsInChildren<RigidBody>()) fastest = std::max(fastest, piece->velocity().magnitude());
    a.RunFrames(1);
    EXPECT_GT(fastest, 0.0f);
    // Set off again once the first blast is over (its shell can no longer be struck), it does not burst again.
    for (int f = 0; f < 120 && blasts() > 0; ++f) a.RunFrames(1);
    ASSERT_EQ(blasts(), 0);
    crate.GetComponent<Fuse>()->Ignite();
    crate.GetComponent<ExplodingObject>()->Break();
    int again = 0;
    for (int f = 0; f < 10; ++f) {
        a.RunFrames(1);
        again = std::max(again, blasts());
    }
    EXPECT_EQ(again, 0);
}

INSTANTIATE_TEST_SUITE_P(Crates, PlacedCrates,
                         ::testing::Values(CrateCase{"Barrel", "items/explosives/barrel"}, CrateCase{"TNT", "items/explosives/tnt"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BlastArena, APieceAnItemLetFlyIsPutAwayWhenItLeavesTheArenaAndTheItemStays) {
    Play();
    ArenaBounds &bounds = *a.scene().FindObjectOfType<ArenaBounds>();
    SceneObject &item = a.scene().CreateObject("Launcher");
    item.AddComponent<StuffObject>().SelfManaged = true;
    SceneObject &round = a.scene().CreateObject("Round");
    round.transform().SetParent(&item.transform(), false);
    round.AddComponent<SphereCollider>().radius = 0.05f;
    RigidBody &body = round.AddComponent<RigidBody>();
    body.useGravity = false;
    SceneObject &held = a.scene().CreateObject("Held");  // a kinematic part is the item's own business
    held.transform().SetParent(&item.transform(), false);
    held.AddComponent<SphereCollider>().radius = 0.05f;
    held.AddComponent<RigidBody>().isKinematic = true;
    round.transform().SetPosition(bounds.arenaBoxCenter + Vector3(0.0f, 0.0f, bounds.arenaBoxSize.z));
    held.transform().SetPosition(bounds.arenaBoxCenter + Vector3(bounds.arenaBoxSize.x, 0.0f, 0.0f));
    const Ref<SceneObject> itemRef(item);
    a.RunFrames(2);
    EXPECT_TRUE(itemRef);
    EXPECT_TRUE(item.activeSelf());
    EXPECT_FALSE(round.activeSelf());
    EXPECT_TRUE(held.activeSelf());
}

// The grenade as shipped: its fuse runs from the moment it is out; landing softly does not set it off
// early, a hard impact does.
struct GrenadeCase {
    const char *name;
    Vector3 from;      // where it is let go, off to the side of the dummy
    Vector3 velocity;  // m/s as it is let go
    float earliest;    // s after it is let go that its blast may come
    float latest;
};

void PrintTo(const GrenadeCase &c, std::ostream *os) { *os << c.name; }

class GrenadeFuse : public BlastArena, public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(GrenadeFuse, GoesOffAfterItsDelayUnlessAHardImpactSetsItOffFirst) {
    const GrenadeCase &c = GetParam();
    Play();
    const Template grenade = Get("items/explosives/grenade");
    ASSERT_TRUE(grenade);
    const Fuse *shipped = grenade.prototype()->GetComponent<Fuse>();
    ASSERT_NE(shipped, nullptr);
    const auto blasts = [&] {
        std::vector<SceneObject *> out;
        for (Transform *r : a.scene().roots())
            if (r->gameObject().name == "SmallBlast(Clone)" && r->gameObject().activeSelf() && !r->gameObject().destroyPending())
                out.push_back(&r->gameObject());
        return out;
    };
    const size_t before = blasts().size();
    SceneObject &copy = a.scene().Instantiate(grenade, c.from, Quaternion::identity);
    copy.GetComponent<RigidBody>()->SetVelocity(c.velocity);
    Ref<SceneObject> alive(copy);
    Vector3 last = c.from;
    int frame = 0;
    for (; frame < 240 && blasts().size() == before; ++frame) {
        if (SceneObject *g = alive.Get(); g && !g->destroyPending()) last = g->transform().position();
        a.RunFrames(1);
    }
    ASSERT_GT(blasts().size(), before) << "it never went off";
    const float at = static_cast<float>(frame) / 60.0f;
    EXPECT_GE(at, c.earliest);
    EXPECT_LE(at, c.latest);
    EXPECT_LT(Vector3::Distance(blasts().back()->transform().position(), last), 0.6f) << "the blast is where the grenade was";
    a.RunFrames(1);
    EXPECT_FALSE(alive) << "the grenade itself is gone";
}

// The delay as shipped is 2.2 s and a hard impact is one over 14 m/s.
INSTANTIATE_TEST_SUITE_P(
    Grenades, GrenadeFuse,
    ::testing::Values(GrenadeCase{"DroppedSoftly", {1.6f, 0.6f, 2.0f}, {0.0f, 0.0f, 0.0f}, 2.15f, 2.25f},
                      GrenadeCase{"TossedAlongTheFloor", {1.6f, 0.4f, 2.0f}, {-3.0f, 2.0f, 0.5f}, 2.15f, 2.25f},
                      GrenadeCase{"FlungDownHard", {1.6f, 1.2f, 2.0f}, {0.0f, -24.0f, 0.0f}, 0.0f, 0.15f},
                      GrenadeCase{"FlungHardIntoTheFloorAtAnAngle", {1.0f, 1.0f, 1.5f}, {6.0f, -20.0f, 4.0f}, 0.0f, 0.15f}),
    [](const ::testing::TestParamInfo<GrenadeCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
