// The piano drop in the small item arena: a held finger hangs the whole piano under it, the release lets
// it fall, its first impact freezes the body and frees the parts, the pianos take turns and one picked up
// again is put back exactly as recorded, the wait refuses a pick-up, a stranger's collision report
// freezes only the stranger, and piano records the behaviour cannot work with are refused.
#include "items/drops/Pianoforte.h"

#include "impact/CollisionMessageOrigin.h"
#include "impact/DisableTimer.h"
#include "impact/ImpactComponents.h"
#include "interaction/InteractionComponents.h"
#include "interaction/ItemArena.h"
#include "interaction/MoveOnGround.h"
#include "items/ItemComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/ProceduralMeshes.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "support/ScratchData.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace arena {
namespace {

constexpr Vector3 kHang{0.0f, 3.0f, 0.0f};     // the bodies' local position under the carrier
constexpr Vector3 kHangTurn{0.0f, 20.0f, 0.0f};  // and their local Euler angles
constexpr int kParts = 3;

/// Part j's local pose in its body as the template lays it out: stacked, each turned its own way.
Vector3 PartPos(int j) { return {-0.4f + 0.4f * static_cast<float>(j), 0.3f * static_cast<float>(j), 0.0f}; }
Vector3 PartTurn(int j) { return {10.0f * static_cast<float>(j), 30.0f + 25.0f * static_cast<float>(j), 5.0f}; }

void ExpectSameRotation(const Quaternion &a, const Quaternion &b) {
    EXPECT_NEAR(std::abs(Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}

class PianoDrop : public ItemArena {
protected:
    /// A piano drop of `pianos` pianos of kParts parts each, on a carrier that follows the finger.
    Template PianoItem(int pianos = 2) {
        Template item = Item("Piano", false);
        Settings(item).SelfManaged = true;
        SceneObject &root = *item.prototype();
        Pianoforte &drop = root.AddComponent<Pianoforte>();
        SceneObject &carrier = SceneBuilder(scene()).CreatePrototype("Carrier", &root.transform());
        MoveOnGround &mover = carrier.AddComponent<MoveOnGround>();
        mover.followSpeed = 3.0f;
        mover.SetEnabled(false);
        drop.moveOnGround = &mover;
        const MeshHandle cube = std::make_shared<Mesh>(ProceduralMeshes::Box(Vector3(0.3f, 0.3f, 0.3f)));
        for (int p = 0; p < pianos; ++p) {
            SceneObject &body = SceneBuilder(scene()).CreatePrototype("Piano" + std::to_string(p), &carrier.transform());
            body.transform().SetLocalPosition(kHang);
            body.transform().SetLocalEulerAngles(kHangTurn);
            body.AddComponent<RigidBody>().isKinematic = true;
            BoxCollider &box = body.AddComponent<BoxCollider>();
            box.size = {1.4f, 1.2f, 0.5f};
            box.center = {0.0f, 0.3f, 0.0f};
            box.SetEnabled(false);
            body.AddComponent<DisableTimer>().timer = 6.0f;
            body.AddComponent<CollisionMessageOrigin>().targetObject = &root;
            for (int j = 0; j < kParts; ++j) {
                SceneObject &part = SceneBuilder(scene()).CreatePrototype("Part" + std::to_string(j), &body.transform());
                part.transform().SetLocalPosition(PartPos(j));
                part.transform().SetLocalEulerAngles(PartTurn(j));
                part.AddComponent<RigidBody>().isKinematic = true;
                MeshCollider &c = part.AddComponent<MeshCollider>();
                c.mesh = cube;
                c.SetEnabled(false);
            }
            body.SetActive(false);
            Piano record;
            record.root_parts = &body.transform();
            drop.pianos.push_back(record);
        }
        return item;
    }
    Pianoforte &Live() {
        Pianoforte *p = scene().FindObjectOfType<Pianoforte>();
        if (!p) throw std::runtime_error("no live piano drop");
        return *p;
    }
    Transform &Body(int piano) { return *Live().pianos[static_cast<size_t>(piano)].root_parts; }
    RigidBody &BodyRb(int piano) { return *Body(piano).gameObject().GetComponent<RigidBody>(); }
    Collider &BodyCollider(int piano) { return *Body(piano).gameObject().GetComponent<Collider>(); }
    RigidBody &Part(int piano, int j) { return *Live().pianos[static_cast<size_t>(piano)].parts_rb[static_cast<size_t>(j)]; }
    MeshCollider &PartCollider(int piano, int j) {
        return *Live().pianos[static_cast<size_t>(piano)].parts_colliders[static_cast<size_t>(j)];
    }
    Transform &Carrier() { return Live().moveOnGround->transform(); }
    Vector2 Screen(const Vector3 &world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Picks up over `ground`, holds for `frames`, lets go.
    void DropAt(const Vector3 &ground, int frames = 40) {
        const Vector2 at = Screen(ground);
        Press(at);
        MoveTo(at);
        Frames(frames);
        Release(at);
    }
    bool Broken(int piano) {
        if (!BodyRb(piano).isKinematic || BodyCollider(piano).enabled()) return false;
        for (int j = 0; j < kParts; ++j)
            if (Part(piano, j).isKinematic || !PartCollider(piano, j).enabled()) return false;
        return true;
    }
    /// Runs frames until piano `piano` has broken (at most two seconds); false if it never did.
    bool RunUntilBroken(int piano) {
        for (int i = 0; i < 120; ++i) {
            if (Broken(piano)) return true;
            Frames(1);
        }
        return Broken(piano);
    }
    void ExpectWholeUnderCarrier(int piano) {
        Transform &body = Body(piano);
        EXPECT_EQ(body.parent(), &Carrier());
        EXPECT_EQ(body.localPosition(), kHang);
        ExpectSameRotation(body.localRotation(), Quaternion::Euler(kHangTurn));
        EXPECT_TRUE(BodyRb(piano).isKinematic);
        EXPECT_FALSE(BodyCollider(piano).enabled());
        EXPECT_FALSE(body.gameObject().GetComponent<DisableTimer>()->enabled());
        for (int j = 0; j < kParts; ++j) {
            SCOPED_TRACE("part " + std::to_string(j));
            EXPECT_TRUE(Part(piano, j).isKinematic);
            EXPECT_FALSE(PartCollider(piano, j).enabled());
            EXPECT_EQ(Part(piano, j).transform().parent(), &body);
            EXPECT_EQ(Part(piano, j).transform().localPosition(), PartPos(j));
            ExpectSameRotation(Part(piano, j).transform().localRotation(), Quaternion::Euler(PartTurn(j)));
        }
    }
};

TEST_F(PianoDrop, HangsWholeUnderTheFingerFallsOnReleaseAndBreaksAtItsFirstImpact) {
    Begin(PianoItem());
    EXPECT_FALSE(Body(0).gameObject().activeSelf()) << "nothing hangs before a touch";
    const Vector3 ground{1.5f, 0.0f, 3.0f};
    const Vector2 at = Screen(ground);
    Press(at);
    MoveTo(at);
    Frames(90);
    ASSERT_TRUE(Live().isFluctuating);
    EXPECT_TRUE(Live().moveOnGround->enabled());
    EXPECT_TRUE(Body(0).gameObject().activeInHierarchy());
    ExpectWholeUnderCarrier(0);
    // The carrier has glided most of the way to the ground under the finger, the piano hanging above it.
    EXPECT_NEAR(Carrier().position().x, ground.x, 0.1f);
    EXPECT_NEAR(Carrier().position().z, ground.z, 0.1f);
    EXPECT_NEAR(Body(0).position().y, Carrier().position().y + kHang.y, 1e-4f);

    Release(at);
    EXPECT_FALSE(Live().isFluctuating);
    EXPECT_FALSE(Live().drop_ready);
    EXPECT_FALSE(Live().moveOnGround->enabled());
    EXPECT_EQ(Live().currentIdx, 1);
    EXPECT_EQ(Body(0).parent(), &Live().transform());
    EXPECT_FALSE(BodyRb(0).isKinematic);
    EXPECT_TRUE(BodyCollider(0).enabled());
    EXPECT_TRUE(Body(0).gameObject().GetComponent<DisableTimer>()->enabled());
    for (int j = 0; j < kParts; ++j) EXPECT_TRUE(Part(0, j).isKinematic) << "parts ride inside the falling body";

    const float releasedAt = Body(0).position().y;
    ASSERT_TRUE(RunUntilBroken(0)) << "the body never reported its landing";
    // Stopped dead where it met the ground: its collider's bottom (0.3 below the body) on y = 0.
    const Vector3 stopped = Body(0).position();
    EXPECT_LT(stopped.y, releasedAt - 2.0f);
    EXPECT_NEAR(stopped.x, ground.x, 0.2f);
    const float topPartBefore = Part(0, kParts - 1).transform().position().y;
    Frames(60);
    EXPECT_EQ(Body(0).position(), stopped);
    // The parts tumble from where it hit: the top one, freed above the ground, has come down onto it.
    EXPECT_LT(Part(0, kParts - 1).transform().position().y, topPartBefore - 0.2f);
}

TEST_F(PianoDrop, PianosTakeTurnsAndOnePickedUpAgainIsWholeExactlyAsRecorded) {
    Begin(PianoItem(2));
    for (int j = 0; j < kParts; ++j) {
        EXPECT_EQ(Live().pianos[0].init_pos[static_cast<size_t>(j)], PartPos(j));
        EXPECT_EQ(Live().pianos[0].parts_rb[static_cast<size_t>(j)].Get(), &Part(0, j));
    }
    EXPECT_EQ(Live().pianos[1].root_pos, kHang);

    DropAt({-1.0f, 0.0f, 2.0f});
    ASSERT_TRUE(RunUntilBroken(0));
    Frames(60);  // scattered and past the wait
    ASSERT_TRUE(Live().drop_ready);
    EXPECT_NE(Part(0, 0).transform().localPosition(), PartPos(0)) << "the parts were meant to scatter";

    DropAt({1.0f, 0.0f, 2.0f});
    EXPECT_EQ(Live().currentIdx, 0) << "back to the first after the last";
    ASSERT_TRUE(RunUntilBroken(1));
    Frames(60);
    ASSERT_TRUE(Live().drop_ready);

    // The third pick-up takes the first piano, still lying broken, and puts it back together.
    ASSERT_TRUE(Broken(0));
    Press(Screen({0.0f, 0.0f, 2.0f}));
    ASSERT_TRUE(Live().isFluctuating);
    ExpectWholeUnderCarrier(0);
    EXPECT_TRUE(Broken(1)) << "the other piano lies where it broke";
    EXPECT_EQ(Body(1).parent(), &Live().transform());
}

TEST_F(PianoDrop, TheWaitRefusesAPickUpAndTheReleaseAfterItAndFillsTheLoadBar) {
    Begin(PianoItem(2));
    DropAt({0.0f, 0.0f, 2.0f}, 10);
    Frames(29);  // half a second after the drop
    EXPECT_NEAR(loadBar->fillAmount, 30.0f * TestScene::kFrame / 1.5f, 1e-4f);
    const Vector2 at = Screen({1.0f, 0.0f, 2.0f});
    Press(at);
    EXPECT_FALSE(Live().isFluctuating);
    EXPECT_FALSE(Body(1).gameObject().activeSelf());
    Release(at);
    EXPECT_EQ(Live().currentIdx, 1);
    EXPECT_FALSE(Body(1).gameObject().activeSelf()) << "the release after a refused touch drops nothing";

    Frames(50);  // 82 frames after the drop: still waiting, the bar nearly full
    EXPECT_FALSE(Live().drop_ready);
    EXPECT_NEAR(loadBar->fillAmount, 82.0f * TestScene::kFrame / 1.5f, 1e-4f);
    Frames(10);  // past 1.5 s
    EXPECT_TRUE(Live().drop_ready);
    EXPECT_EQ(loadBar->fillAmount, 0.0f);
    EXPECT_EQ(Live().currWaitTime, 0.0f);
    Press(at);
    EXPECT_TRUE(Live().isFluctuating);
    EXPECT_TRUE(Body(1).gameObject().activeSelf());
}

TEST_F(PianoDrop, ADroppedPianoHidesAfterItsTimeButAHangingOneNeverDoes) {
    Begin(PianoItem(1));
    const Vector2 at = Screen({0.0f, 0.0f, 2.0f});
    Press(at);
    Frames(8 * 60);  // longer than the body's 6 s timer
    EXPECT_TRUE(Body(0).gameObject().activeSelf());
    Release(at);
    Frames(5 * 60);
    EXPECT_TRUE(Body(0).gameObject().activeSelf());
    Frames(62);
    EXPECT_FALSE(Body(0).gameObject().activeSelf());
}

TEST_F(PianoDrop, ACollisionReportFromAnotherObjectFreezesOnlyThatObject) {
    Begin(PianoItem(1));
    Press(Screen({0.0f, 0.0f, 2.0f}));
    RigidBody &stranger = world.Box(1.0f, 0.3f, {3.0f, 2.0f, 2.0f}, {0.0f, -2.0f, 0.0f});
    Live().gameObject().SendMessage("CollisionMessage", &stranger.gameObject());
    EXPECT_TRUE(stranger.isKinematic);
    EXPECT_EQ(stranger.velocity(), Vector3::zero);
    EXPECT_FALSE(stranger.gameObject().GetComponent<Collider>()->enabled());
    for (int j = 0; j < kParts; ++j) {
        EXPECT_TRUE(Part(0, j).isKinematic);
        EXPECT_FALSE(PartCollider(0, j).enabled());
    }
    EXPECT_TRUE(Live().isFluctuating);
}

// ---- scene data ----------------------------------------------------------------------------------

struct PianoFault {
    const char *name;
    std::string body;   // the components of the piano body
    std::string part;   // the components of its one part
    std::string drop;   // extra Pianoforte fields, after "moveOnGround"
    const char *fault;  // a word the fault on pianos... or the field must carry; "" for sound data
    const char *field;
};
void PrintTo(const PianoFault &c, std::ostream *os) { *os << c.name; }

const std::string kBody = R"({ "type": "RigidBody" }, { "type": "BoxCollider" }, { "type": "DisableTimer" })";
const std::string kPart = R"({ "type": "RigidBody" }, { "type": "MeshCollider", "mesh": "builtin/box" })";
const std::string kOnePiano = R"(, "pianos": [ { "root_parts": "/Piano/Carrier/Body" } ])";

const PianoFault kPianoFaults[] = {
    {"Sound", kBody, kPart, kOnePiano, "", ""},
    {"PartsWithoutBodies", kBody, R"({ "type": "MeshCollider", "mesh": "builtin/box" })", kOnePiano, "RigidBody",
     "pianos[0].root_parts"},
    {"PartWithoutMeshCollider", kBody, R"({ "type": "RigidBody" }, { "type": "BoxCollider" })", kOnePiano, "MeshCollider",
     "pianos[0].root_parts"},
    {"BodyWithoutTimer", R"({ "type": "RigidBody" }, { "type": "BoxCollider" })", kPart, kOnePiano, "DisableTimer",
     "pianos[0].root_parts"},
    {"BodyWithoutCollider", R"({ "type": "RigidBody" }, { "type": "DisableTimer" })", kPart, kOnePiano, "collider",
     "pianos[0].root_parts"},
    {"NoPianos", kBody, kPart, "", "at least one", "pianos"},
    {"RecordWithoutBody", kBody, kPart, R"(, "pianos": [ {} ])", "body", "pianos[0].root_parts"},
};

class PianoData : public ::testing::TestWithParam<PianoFault> {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterPhysicsComponents();
        RegisterImpactComponents();
        RegisterInteractionComponents();
        RegisterItemComponents();
    }
    ScratchData data{"piano"};
    TestScene world;
    LoadFaults faults;
};

TEST_P(PianoData, APianoTheDropCannotBreakOrRebuildIsRefusedOnItsRecord) {
    const PianoFault &c = GetParam();
    const std::string objects = R"({ "name": "Piano", "components": [ { "type": "StuffObject", "SelfManaged": true },
        { "type": "Pianoforte", "moveOnGround": { "ref": "/Piano/Carrier", "component": "MoveOnGround" })" +
                                c.drop + R"( } ],
      "children": [ { "name": "Carrier", "components": [ { "type": "MoveOnGround", "enabled": false } ],
        "children": [ { "name": "Body", "active": false, "components": [ )" + c.body + R"( ],
          "children": [ { "name": "Lid", "components": [ )" + c.part + R"( ] } ] } ] } ] })";
    const bool loaded = data.Load(world.scene(), objects, faults);
    if (std::string(c.field).empty()) {
        EXPECT_TRUE(loaded) << ScratchData::Joined(faults);
        return;
    }
    EXPECT_FALSE(loaded);
    bool named = false;
    for (const LoadFault &f : faults)
        named |= f.component == "Pianoforte" && f.field == c.field && f.message.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << ScratchData::Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Pianos, PianoData, ::testing::ValuesIn(kPianoFaults),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
