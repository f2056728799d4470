// Physics components in scene files: the faults their checks find, and the demo scene settling.
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/Scene.h"
#include "platform/data/LoadFault.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace arena {
namespace {

// One fault per line, used as the message when a check fails; an empty list gives an empty string.
std::string Joined(const LoadFaults &faults) {
    std::string out;
    for (const LoadFault &f : faults) out += f.ToString() + "\n";
    return out;
}

struct FaultCase {
    const char *name;
    // Pasted as it stands between the brackets of a JSON array, so several components are
    // separated by commas.
    const char *components;  // the faulty object's component list
    const char *component;   // the component the fault names
    const char *field;       // and its field ("" = the component as a whole)
};

// Each row must hold exactly one fault. The joint rows therefore add a valid RigidBody, except for
// the row that tests its absence. DriveAxesParallel leaves the joint's main axis at its default,
// which must lie along x for [2, 0, 0] to be parallel to it.
const FaultCase kFaults[] = {
    {"BoxOfNoHeight", R"({ "type": "BoxCollider", "size": [1, 0, 1] })", "BoxCollider", "size"},
    {"BoxTurnedInsideOut", R"({ "type": "BoxCollider", "size": [1, 1, -2] })", "BoxCollider", "size"},
    {"SphereOfNoRadius", R"({ "type": "SphereCollider", "radius": 0 })", "SphereCollider", "radius"},
    {"CapsuleOfNoHeight", R"({ "type": "CapsuleCollider", "height": 0 })", "CapsuleCollider", "height"},
    {"CapsuleOfNegativeRadius", R"({ "type": "CapsuleCollider", "radius": -0.1 })", "CapsuleCollider", "radius"},
    {"CapsuleAlongNoAxis", R"({ "type": "CapsuleCollider", "direction": 3 })", "CapsuleCollider", "direction"},
    {"WeightlessBody", R"({ "type": "RigidBody", "mass": 0 })", "RigidBody", "mass"},
    {"JointWithoutItsBody", R"({ "type": "FixedJoint" })", "FixedJoint", ""},
    {"JointToItself", R"({ "type": "RigidBody" }, { "type": "HingeJoint", "connectedBody": { "ref": "Holder", "component": "RigidBody" } })",
     "HingeJoint", "connectedBody"},
    {"JointToAnObjectWithoutABody", R"({ "type": "RigidBody" }, { "type": "FixedJoint", "connectedBody": "Plain" })",
     "FixedJoint", "connectedBody"},
    {"DriveAxesParallel", R"({ "type": "RigidBody" }, { "type": "ConfigurableJoint", "secondaryAxis": [2, 0, 0] })",
     "ConfigurableJoint", "secondaryAxis"},
};

class PhysicsDataFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    std::filesystem::path root;
    void SetUp() override {
        // Must come before a load, so that the loader knows the component type names used in the
        // JSON.
        RegisterPhysicsComponents();
        // The random suffix keeps test processes that run at the same time out of each other's
        // directories, which TearDown deletes whole.
        root = std::filesystem::temp_directory_path() / ("arena-physics-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "data" / "scene");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_P(PhysicsDataFaults, AreSceneFaultsNamingTheField) {
    const FaultCase &c = GetParam();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the loader opens it. Plain has no components, and serves as the joint target
    // without a body.
    std::ofstream(root / "data" / "scene" / "test.json")
        << R"({ "objects": [ { "name": "Plain" }, { "name": "Holder", "components": [ )" << c.components << " ] } ] }";
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(SceneLoader(root / "data").Load(scene, "test", faults));
    // Exactly one: a second fault would mean that a check misfires on valid data or reports the
    // same thing twice.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].objectPath, "Holder");
    EXPECT_EQ(faults[0].component, c.component) << faults[0].ToString();
    EXPECT_EQ(faults[0].field, c.field) << faults[0].ToString();
    EXPECT_EQ(scene.GetSystem<PhysicsWorld>(), nullptr) << "nothing of a faulty scene starts simulating";
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsDataFaults, ::testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PhysicsDemoScene, FiftyBoxesFallAndComeToRestOnTheGround) {
    // This test does not use the fixture above, so it registers the types itself.
    RegisterPhysicsComponents();
    TestScene s;
    LoadFaults faults;
    ASSERT_TRUE(SceneLoader(ARENA_SOURCE_DIR "/data").Load(s.scene(), "physics-demo", faults))
        << Joined(faults);
    SceneObject *ground = s.scene().Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layer, 11);
    // Centre plus half the box height; this holds while the ground is unscaled and its collider is
    // centred on the object.
    const float groundTop = ground->transform().position().y + 0.5f * ground->GetComponent<BoxCollider>()->size.y;
    const std::vector<RigidBody *> boxes = s.scene().FindObjectsOfType<RigidBody>();
    ASSERT_EQ(boxes.size(), 50u);
    float highest = 0.0f;
    // Taken before the simulation runs, for comparison with the settled height.
    for (const RigidBody *b : boxes) highest = std::max(highest, b->transform().position().y);

    s.RunSeconds(10.0f);
    float settledHighest = 0.0f;
    for (const RigidBody *b : boxes) {
        const Vector3 p = b->transform().position();
        EXPECT_LT(b->velocity().magnitude(), 0.05f) << b->gameObject().path();
        // A box of side 0.5 rests with its centre 0.25 above the surface; 2 cm of penetration is
        // allowed.
        EXPECT_GT(p.y, groundTop + 0.25f - 0.02f) << b->gameObject().path() << " sank into the ground";
        settledHighest = std::max(settledHighest, p.y);
    }
    EXPECT_LT(settledHighest, highest) << "they fell";
    // A box standing on nine others has its centre at 9 · 0.5 + 0.25 = 4.75 above the ground, so
    // the bound of 4.5 passes only if some box still rests that high.
    EXPECT_GT(settledHighest, groundTop + 9.0f * 0.5f) << "the columns still stand";
}

}  // namespace
}  // namespace arena
